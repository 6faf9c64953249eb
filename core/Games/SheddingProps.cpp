/*
 * Builds the property table of a new room, with the whole deck serialized in a fixed order.
 */
#include "Games/SheddingProps.h"

#include "Cards/CardId.h"

namespace cardroom::Shedding {

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

PropertyTable Props::Initial(int start, const char* chosenSuit) {
    // The suit's key comes in as a parameter because it belongs to the single game.
    return PropertyTable{{PropStep, 0},
                         {PropState, start},
                         {PropCurrent, 0},
                         {chosenSuit, static_cast<int>(CardSuit::Club)},
                         {"Deck", GetSerializedDeck()}};
}

}  // namespace cardroom::Shedding
