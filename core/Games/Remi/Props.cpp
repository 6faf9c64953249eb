#include "Games/Remi/Props.h"

#include "Cards/CardId.h"
#include "Games/Remi/State.h"

namespace cardroom::Remi {

std::string_view StateName(int value) {
    static constexpr std::string_view names[StateCount] = {"Start", "Shuffle", "Take", "Took",
                                                           "Play",  "Played",  "End"};
    return value >= 0 && value < StateCount ? names[value] : "?";
}

PropertyTable Props::Get() {
    return PropertyTable{{PropStep, 0},
                         {PropState, static_cast<int>(State::Start)},
                         {PropCurrent, 0},
                         {"Deck", GetSerializedDeck()}};
}

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

}  // namespace cardroom::Remi
