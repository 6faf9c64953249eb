#pragma once

#include <string>

namespace cardroom {

// The rules of each game as the game plays them, for its help screen: short paragraphs parted by line breaks.
namespace HelpTexts {
std::string Sevens();
// Sevens' rules in the other interface languages, said as the English text says them.
std::string SevensSlovene();
std::string SevensSerboCroatian();
std::string SevensRomanian();
std::string Tablanet();
std::string MauMau();
std::string CrazyEights();
std::string Remi();
// Remi's rules in the other interface languages, said as the English text says them.
std::string RemiSlovene();
std::string RemiSerboCroatian();
std::string RemiRomanian();
}  // namespace HelpTexts

}  // namespace cardroom
