#include "Games/CrazyEights/Props.h"

#include "Cards/CardId.h"

namespace cardroom::CrazyEights {

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

}  // namespace cardroom::CrazyEights
