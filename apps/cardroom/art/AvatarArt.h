#pragma once

#include <string>
#include <string_view>

namespace cardroom::art {

// An avatar picture as an SVG document of 100 × 100 units. The name's first word ("fox" of "fox-2213")
// picks the animal; a word without a drawing of its own gets a plain face in colours taken from the name.
std::string Avatar(std::string_view name);

}  // namespace cardroom::art
