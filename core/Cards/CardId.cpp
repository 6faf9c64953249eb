/*
 * Converts cards to and from their text form and builds rank lists and decks. Parsing is strict,
 * so a card has exactly one accepted spelling and references can be compared as plain text.
 */
#include "Cards/CardId.h"

namespace cardroom {

// Quotes at most 40 characters, so an overlong value cannot swell the message.
BadCardReference::BadCardReference(std::string_view text)
    : std::invalid_argument("not a card reference: \"" + std::string(text.substr(0, 40)) + "\"") {}

namespace CardReference {

std::string Serialize(CardSuit suit, CardRank rank) {
    return std::to_string(static_cast<int>(suit)) + "-" + std::to_string(static_cast<int>(rank));
}

namespace {

// A decimal integer in [0, max] written without sign, blanks or leading zeros.
std::optional<int> ParseSmall(std::string_view digits, int max) {
    // Two digits are enough for the largest rank, 12, and keep the value below 100, so the sum
    // cannot overflow. "0" passes, "07" does not.
    if (digits.empty() || digits.size() > 2 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CardId> TryParse(std::string_view text) {
    // Splits at the first hyphen; a further one stays in the rank part and fails there: "1--2"
    // gives suit "1" and rank "-2", which is refused.
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto suit = ParseSmall(text.substr(0, dash), 3);
    auto rank = ParseSmall(text.substr(dash + 1), 12);
    if (!suit || !rank) return std::nullopt;
    return CardId{static_cast<CardSuit>(*suit), static_cast<CardRank>(*rank)};
}

CardId Parse(std::string_view text) {
    if (auto card = TryParse(text)) return *card;
    throw BadCardReference(text);
}

const std::vector<CardRank>& AllRanks() {
    // Built once, on the first call; callers share the one list by reference.
    static const std::vector<CardRank> ranks = [] {
        std::vector<CardRank> all;
        for (int r = 0; r <= static_cast<int>(CardRank::Ace); ++r) all.push_back(static_cast<CardRank>(r));
        return all;
    }();
    return ranks;
}

std::vector<std::string> SerializeDeck(const std::vector<CardRank>& ranks) {
    std::vector<std::string> deck;
    deck.reserve(4 * ranks.size());
    for (CardSuit suit : AllSuits)
        for (CardRank rank : ranks) deck.push_back(Serialize(suit, rank));
    return deck;
}

}  // namespace CardReference

}  // namespace cardroom
