/*
 * Keeps both settings in a cache of optionals per device: an empty one is not read yet, so its
 * getter loads it from the preferences, while a setter fills it and stores the value.
 */
#include "Core/Shared.h"

#include <optional>

#include "Platform/Audio.h"
#include "Platform/DeviceContext.h"
#include "Utils/PrefsUtil.h"

namespace cardroom {

namespace {
struct Settings {
    std::optional<bool> _sound;
    std::optional<bool> _confirm;
};
Settings& Cache() {
    return DeviceContext::Current().Statics<Settings>();
}
}  // namespace

bool Shared::HasSound() {
    // A reference into the cache, so the value loaded below is still there on the next call.
    auto& sound = Cache()._sound;
    if (!sound) {
        sound = PrefsUtil::GetBoolean(PrefsSound, true);
        Audio::SetMasterVolume(*sound ? 1 : 0);
    }
    return *sound;
}

void Shared::SetHasSound(bool hasSound) {
    Cache()._sound = hasSound;
    PrefsUtil::SetBoolean(PrefsSound, hasSound);
    Audio::SetMasterVolume(hasSound ? 1 : 0);
}

bool Shared::HasConfirmation() {
    auto& confirm = Cache()._confirm;
    if (!confirm) confirm = PrefsUtil::GetBoolean(PrefsConfirm, false);
    return *confirm;
}

void Shared::SetHasConfirmation(bool hasConfirmation) {
    Cache()._confirm = hasConfirmation;
    PrefsUtil::SetBoolean(PrefsConfirm, hasConfirmation);
}

}  // namespace cardroom
