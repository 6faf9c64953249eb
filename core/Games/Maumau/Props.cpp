#include "Games/Maumau/Props.h"

#include "Cards/CardId.h"

namespace cardroom::Maumau {

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

}  // namespace cardroom::Maumau
