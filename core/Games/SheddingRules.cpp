/*
 * Decides whether a card may follow another and which suit a hand favours, from card ids alone.
 */
#include "Games/SheddingRules.h"

#include <algorithm>

#include "Extensions/EnumerableExtensions.h"

namespace cardroom::Shedding {

bool Follows(CardId card, CardId top, CardSuit chosenSuit, CardRank wild) {
    if (card.Rank == wild) return true;
    // A jack of spades that named hearts takes a heart here, not a plain spade.
    if (top.Rank == wild) return card.Suit == chosenSuit;
    return card.Suit == top.Suit || card.Rank == top.Rank;
}

CardSuit MostFrequentSuit(const std::vector<CardId>& hand) {
    std::vector<CardSuit> suitsInOrder;
    for (CardId card : hand)
        if (std::find(suitsInOrder.begin(), suitsInOrder.end(), card.Suit) == suitsInOrder.end())
            suitsInOrder.push_back(card.Suit);
    // For 7♥ 9♠ 8♠ Q♥ the candidates are hearts, spades with two each, and hearts wins.
    return EnumerableExtensions::ArgMax(suitsInOrder, [&hand](CardSuit suit) {
        return std::count_if(hand.begin(), hand.end(), [suit](CardId card) { return card.Suit == suit; });
    });
}

}  // namespace cardroom::Shedding
