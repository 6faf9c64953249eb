#include "Localization/HelpTexts.h"

namespace cardroom {

std::string HelpTexts::Sevens() {
    return "Sevens is played by two teams with the 32 cards from Seven to Ace. Sevens are wild.";
}

std::string HelpTexts::Tablanet() {
    return "Tablanet is played by two teams with 52 cards. Capture cards from the board whose values add up "
           "to "
           "the value of the card you play.";
}

std::string HelpTexts::MauMau() {
    return "Mau Mau: play a card of the same suit or rank as the top card of the pile. The first player "
           "without "
           "cards wins.";
}

std::string HelpTexts::CrazyEights() {
    return "Crazy Eights: play a card of the same suit or rank as the top card of the pile; an eight names a "
           "new suit. The first player without cards wins.";
}

}  // namespace cardroom
