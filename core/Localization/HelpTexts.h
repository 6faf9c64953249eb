#pragma once

#include <string>

namespace cardroom {

// The rules of each game as the game plays them, for its help screen: short paragraphs parted by line breaks.
namespace HelpTexts {
std::string Sevens();
std::string Tablanet();
std::string MauMau();
std::string CrazyEights();
std::string Remi();
}  // namespace HelpTexts

}  // namespace cardroom
