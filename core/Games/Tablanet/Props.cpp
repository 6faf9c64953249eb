#include "Games/Tablanet/Props.h"

#include "Cards/CardId.h"

namespace cardroom::Tablanet {

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

}  // namespace cardroom::Tablanet
