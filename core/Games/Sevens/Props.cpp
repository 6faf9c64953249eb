#include "Games/Sevens/Props.h"

#include "Cards/CardId.h"

namespace cardroom::Sevens {

// Sevens plays with the 32 cards from Seven to Ace.
StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck({CardRank::Seven, CardRank::Eight, CardRank::Nine, CardRank::Ten,
                                         CardRank::Jack, CardRank::Queen, CardRank::King, CardRank::Ace});
}

}  // namespace cardroom::Sevens
