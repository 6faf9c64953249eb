/*
 * Maps booleans to integers both ways, the default included, so an absent key gives the default
 * back.
 */
#include "Utils/PrefsUtil.h"

#include "Platform/Preferences.h"

namespace cardroom {

bool PrefsUtil::GetBoolean(std::string_view key, bool defaultValue) {
    return Preferences::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PrefsUtil::SetBoolean(std::string_view key, bool value) {
    Preferences::SetInt(key, value ? 1 : 0);
}

}  // namespace cardroom
