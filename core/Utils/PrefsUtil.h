#pragma once

#include <string_view>

namespace cardroom {

// Booleans in the current device's preferences, stored as the integers 1 and 0.
struct PrefsUtil {
    // Any non-zero stored integer is true; an absent key gives the default.
    static bool GetBoolean(std::string_view key, bool defaultValue);
    static void SetBoolean(std::string_view key, bool value);
};

}  // namespace cardroom
