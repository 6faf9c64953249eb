#include "Games/Strong/Search.h"

#include <algorithm>

namespace cardroom::Strong {

std::vector<CardId> DeckFrom(CardRank lowest) {
    std::vector<CardId> deck;
    for (CardSuit suit : AllSuits)
        for (int rank = static_cast<int>(lowest); rank <= static_cast<int>(CardRank::Ace); ++rank)
            deck.push_back({suit, static_cast<CardRank>(rank)});
    return deck;
}

std::vector<CardId> Unseen(const Observation& view, const std::vector<CardId>& deck) {
    auto seen = [&view](CardId card) {
        if (std::find(view.Hand.begin(), view.Hand.end(), card) != view.Hand.end()) return true;
        for (const auto& [name, cards] : view.OpenStacks)
            if (std::find(cards.begin(), cards.end(), card) != cards.end()) return true;
        return false;
    };
    std::vector<CardId> unseen;
    for (CardId card : deck)
        if (!seen(card)) unseen.push_back(card);
    return unseen;
}

std::optional<Deal> SampleDeal(const Observation& view, const std::vector<CardId>& deck,
                               SearchRandom& random) {
    std::vector<CardId> unseen = Unseen(view, deck);
    std::size_t hidden = static_cast<std::size_t>(std::max(view.DeckCount, 0));
    for (std::size_t seat = 0; seat < view.HandCounts.size(); ++seat)
        if (static_cast<std::int32_t>(seat) != view.Seat)
            hidden += static_cast<std::size_t>(std::max(view.HandCounts[seat], 0));
    if (hidden != unseen.size()) return std::nullopt;
    random.Shuffle(unseen);
    Deal deal;
    deal.Hands.resize(view.HandCounts.size());
    std::size_t next = 0;
    for (std::size_t seat = 0; seat < view.HandCounts.size(); ++seat) {
        if (static_cast<std::int32_t>(seat) == view.Seat) {
            deal.Hands[seat] = view.Hand;
            continue;
        }
        const auto count = static_cast<std::size_t>(view.HandCounts[seat]);
        deal.Hands[seat].assign(unseen.begin() + static_cast<std::ptrdiff_t>(next),
                                unseen.begin() + static_cast<std::ptrdiff_t>(next + count));
        next += count;
    }
    deal.Stock.assign(unseen.begin() + static_cast<std::ptrdiff_t>(next), unseen.end());
    return deal;
}

}  // namespace cardroom::Strong
