#pragma once

#include <string>
#include <string_view>

namespace cardroom::art {

// A number as SVG wants it: at most two decimals, no trailing zeros.
std::string Num(double value);

// "translate(x y) rotate(deg) scale(k)" with the parts that change anything.
std::string Place(double x, double y, double degrees = 0, double scale = 1);

// A whole document of the given view box, around `body`.
std::string Document(double width, double height, std::string_view body);

}  // namespace cardroom::art
