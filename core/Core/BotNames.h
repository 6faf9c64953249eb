#pragma once

#include <array>
#include <string_view>

namespace cardroom {

// The names computer players get: 86 female names, then 78 male names, each in alphabetical order.
extern const std::array<std::string_view, 164> BotNames;

}  // namespace cardroom
