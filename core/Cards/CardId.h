#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Cards/CardRank.h"
#include "Cards/CardSuit.h"

namespace cardroom {

// A card's identity. Its text form, the card reference "{suit}-{rank}" of the two integers ("0-12" is the
// Ace of Clubs), is the only way a card is named in room properties, state parameters and log lines.
struct CardId {
    CardSuit Suit = CardSuit::Club;
    CardRank Rank = CardRank::Two;

    friend bool operator==(const CardId&, const CardId&) = default;
};

// Raised for text that is not a card reference; room properties come from other devices and are checked.
class BadCardReference : public std::invalid_argument {
public:
    explicit BadCardReference(std::string_view text);
};

namespace CardReference {
std::string Serialize(CardSuit suit, CardRank rank);
inline std::string Serialize(CardId card) {
    return Serialize(card.Suit, card.Rank);
}
// Accepts exactly what Serialize writes: suit 0-3, a hyphen, rank 0-12, no signs, blanks or leading zeros.
std::optional<CardId> TryParse(std::string_view text);
// As TryParse, raising BadCardReference for anything else.
CardId Parse(std::string_view text);
// The index of a card's face in the picture catalogue: rank first, then suit.
constexpr int FaceIndex(CardSuit suit, CardRank rank) {
    return static_cast<int>(suit) + 4 * static_cast<int>(rank);
}
// The references of the four suits in order, each over the given ranks in their order.
std::vector<std::string> SerializeDeck(const std::vector<CardRank>& ranks);
// All thirteen ranks, Two to Ace.
const std::vector<CardRank>& AllRanks();
}  // namespace CardReference

}  // namespace cardroom
