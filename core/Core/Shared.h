#pragma once

#include <string_view>

namespace cardroom {

// The two stored settings of the device: sound on or off, and whether leaving a room asks first. Each is
// read from the preferences once, on first use, and written through on every change.
class Shared {
public:
    static constexpr std::string_view PrefsSound = "sound";
    static constexpr std::string_view PrefsConfirm = "confirm";

    // On unless turned off. Loading it sets the master volume to match, so a muted device starts muted.
    static bool HasSound();
    // Also mutes (0) or unmutes (1) all audio at once.
    static void SetHasSound(bool hasSound);
    // Off unless turned on.
    static bool HasConfirmation();
    static void SetHasConfirmation(bool hasConfirmation);
};

}  // namespace cardroom
