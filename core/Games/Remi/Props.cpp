#include "Games/Remi/Props.h"

#include "Cards/CardId.h"

namespace cardroom::Remi {

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

}  // namespace cardroom::Remi
