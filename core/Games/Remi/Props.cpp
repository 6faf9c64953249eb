/*
 * Builds Remi's room keys, its state names and the table a new room starts with.
 */
#include "Games/Remi/Props.h"

#include <string>

#include "Cards/CardId.h"
#include "Games/Remi/State.h"

namespace cardroom::Remi {

std::string_view StateName(int value) {
    // Indexed by the state's number, not by the order of play: 7 is "LaidDown", though it comes
    // before "Played" in a turn. An entry that moves here must move in State too.
    static constexpr std::string_view names[StateCount] = {"Start",  "Shuffle", "Take",     "Took",   "Play",
                                                           "Played", "End",     "LaidDown", "LaidOff"};
    return value >= 0 && value < StateCount ? names[value] : "?";
}

PropertyTable Props::Get() {
    return PropertyTable{{PropStep, 0},
                         {PropState, static_cast<int>(State::Start)},
                         {PropCurrent, 0},
                         {"Deck", GetSerializedDeck()}};
}

std::string Props::PropOpened(int seat) {
    return "opened" + std::to_string(seat);
}

std::string Props::PropTookBoard(int seat) {
    return "tookBoard" + std::to_string(seat);
}

std::string Props::MeldName(std::size_t meld) {
    return "Meld" + std::to_string(meld);
}

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

}  // namespace cardroom::Remi
