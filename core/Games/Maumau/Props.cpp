#include "Games/Maumau/Props.h"

#include "Cards/CardId.h"
#include "Games/Maumau/State.h"

namespace cardroom::Maumau {

std::string_view StateName(int value) {
    static constexpr std::string_view names[StateCount] = {
        "Start", "Shuffle", "Play", "Dropped", "DroppedJack", "Passed", "Surrended", "Taken", "End"};
    return value >= 0 && value < StateCount ? names[value] : "?";
}

PropertyTable Props::Get() {
    return PropertyTable{{PropStep, 0},
                         {PropState, static_cast<int>(State::Start)},
                         {PropCurrent, 0},
                         {PropTaken, false},
                         {PropClockwise, true},
                         {PropSevens, 0},
                         {PropChosenSuit, static_cast<int>(CardSuit::Club)},
                         {"Deck", GetSerializedDeck()}};
}

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

}  // namespace cardroom::Maumau
