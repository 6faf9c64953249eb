/*
 * Formats numbers, transforms and the document wrapper as SVG text; the body goes in unescaped, so
 * it must already be markup.
 */
#include "Svg.h"

#include <cmath>
#include <cstdio>

namespace cardroom::art {

std::string Num(double value) {
    const double rounded = std::round(value * 100) / 100;
    char text[32];
    // The comparison also catches negative zero, so -0.001 prints as "0", not "-0".
    std::snprintf(text, sizeof text, "%.2f", rounded == 0 ? 0.0 : rounded);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// SVG applies the list right to left, so scaling and turning happen about the shape's own origin
// before the move.
std::string Place(double x, double y, double degrees, double scale) {
    std::string t = "translate(" + Num(x) + " " + Num(y) + ")";
    if (degrees != 0) t += " rotate(" + Num(degrees) + ")";
    if (scale != 1) t += " scale(" + Num(scale) + ")";
    return t;
}

std::string Document(double width, double height, std::string_view body) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"" +
           Num(width) + "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
           "\">\n";
    svg += body;
    svg += "</svg>\n";
    return svg;
}

}  // namespace cardroom::art
