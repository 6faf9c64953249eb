#include "Games/Strong/Search.h"

#include <algorithm>
#include <array>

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

namespace {

const std::vector<CardId>& HeldBy(const Observation& view, std::size_t seat) {
    static const std::vector<CardId> none;
    return seat < view.Held.size() && static_cast<std::int32_t>(seat) != view.Seat ? view.Held[seat] : none;
}

// Whether what the open play showed fits the room: every card known to lie in the stock or in a hand is an
// unseen one, no card is known twice, and no stack holds fewer cards than are known to be in it. A device
// that missed part of the play can hold a record that does not; it is then left unused.
bool KnownFits(const Observation& view, const std::vector<CardId>& unseen) {
    std::array<bool, 52> open{};
    for (CardId card : unseen)
        open[static_cast<std::size_t>(CardReference::FaceIndex(card.Suit, card.Rank))] = true;
    const auto take = [&open](const std::vector<CardId>& cards) {
        for (CardId card : cards) {
            bool& slot = open[static_cast<std::size_t>(CardReference::FaceIndex(card.Suit, card.Rank))];
            if (!slot) return false;
            slot = false;
        }
        return true;
    };
    if (view.KnownStock.size() > static_cast<std::size_t>(std::max(view.DeckCount, 0)) ||
        !take(view.KnownStock))
        return false;
    for (std::size_t seat = 0; seat < view.HandCounts.size(); ++seat) {
        const auto& held = HeldBy(view, seat);
        if (held.size() > static_cast<std::size_t>(std::max(view.HandCounts[seat], 0)) || !take(held))
            return false;
    }
    return true;
}

// Deals the shuffled unseen cards that the play did not show: first to every seat whose hand the play has
// narrowed, as many cards as it held at its last draw or pass from those it did not rule out, then the rest
// in order to the others, to the cards those seats took since, and to the stock behind its known front.
// The cards known to be in a hand go to it after the others (they were drawn later). None when the narrowed
// hands cannot be filled.
enum class Narrowing { None, Last, Every };

std::optional<Deal> DealRespecting(const Observation& view, std::vector<CardId> pool, Narrowing narrow,
                                   bool known) {
    const std::size_t seats = view.HandCounts.size();
    Deal deal;
    deal.Hands.resize(seats);
    std::vector<std::size_t> open(seats, 0);
    static const std::vector<CardId> none;
    const auto held = [&](std::size_t seat) -> const std::vector<CardId>& {
        return known ? HeldBy(view, seat) : none;
    };
    for (std::size_t seat = 0; seat < seats; ++seat) {
        if (static_cast<std::int32_t>(seat) == view.Seat) {
            deal.Hands[seat] = view.Hand;
            continue;
        }
        const auto count = static_cast<std::size_t>(std::max(view.HandCounts[seat], 0)) - held(seat).size();
        // The rulings to honour, oldest first: a card the seat has held since an older one avoids it and
        // every later one.
        std::vector<const Ruling*> rulings;
        Ruling last;
        if (narrow != Narrowing::None && seat < view.RuledOut.size() && !view.RuledOut[seat].empty()) {
            if (narrow == Narrowing::Every && seat < view.Earlier.size())
                for (const Ruling& ruling : view.Earlier[seat]) rulings.push_back(&ruling);
            last = {view.RuledOut[seat], seat < view.TakenSince.size() ? view.TakenSince[seat] : 0};
            rulings.push_back(&last);
        }
        std::vector<std::size_t> covered(rulings.size(), 0);  // cards held since ruling j, at least
        std::size_t since = 0;
        for (std::size_t j = rulings.size(); j-- > 0;) {
            since = std::max(since, static_cast<std::size_t>(std::max(rulings[j]->TakenSince, 0)));
            covered[j] = count - std::min(count, since);
        }
        for (std::size_t j = 0; j < rulings.size(); ++j) {
            const auto avoids = [&](CardId card) {
                for (std::size_t k = j; k < rulings.size(); ++k)
                    if (std::find(rulings[k]->RuledOut.begin(), rulings[k]->RuledOut.end(), card) !=
                        rulings[k]->RuledOut.end())
                        return false;
                return true;
            };
            for (auto card = pool.begin(); deal.Hands[seat].size() < covered[j] && card != pool.end();) {
                if (!avoids(*card)) {
                    ++card;
                    continue;
                }
                deal.Hands[seat].push_back(*card);
                card = pool.erase(card);
            }
            if (deal.Hands[seat].size() < covered[j]) return std::nullopt;
        }
        open[seat] = count - deal.Hands[seat].size();
    }
    std::size_t next = 0;
    for (std::size_t seat = 0; seat < seats; ++seat) {
        deal.Hands[seat].insert(deal.Hands[seat].end(), pool.begin() + static_cast<std::ptrdiff_t>(next),
                                pool.begin() + static_cast<std::ptrdiff_t>(next + open[seat]));
        deal.Hands[seat].insert(deal.Hands[seat].end(), held(seat).begin(), held(seat).end());
        next += open[seat];
    }
    if (known) deal.Stock = view.KnownStock;
    deal.Stock.insert(deal.Stock.end(), pool.begin() + static_cast<std::ptrdiff_t>(next), pool.end());
    return deal;
}

constexpr int NamingAttempts = 16;
constexpr double OffNamingWeight = 0.1;

// Whether every seat that named a suit with the wild card it dropped last holds no other suit more often
// than that one, the wild card counted.
bool NamedAsMostHeld(const Observation& view, const Deal& deal) {
    for (std::size_t seat = 0; seat < deal.Hands.size(); ++seat) {
        if (static_cast<std::int32_t>(seat) == view.Seat || seat >= view.NamedSuit.size() ||
            seat >= view.NamedWithSuit.size() || view.NamedSuit[seat] < 0 || view.NamedSuit[seat] > 3)
            continue;
        std::array<int, 4> counts{};
        if (view.NamedWithSuit[seat] >= 0 && view.NamedWithSuit[seat] <= 3)
            ++counts[static_cast<std::size_t>(view.NamedWithSuit[seat])];
        for (CardId card : deal.Hands[seat]) ++counts[static_cast<std::size_t>(card.Suit)];
        const int named = counts[static_cast<std::size_t>(view.NamedSuit[seat])];
        if (std::any_of(counts.begin(), counts.end(), [named](int count) { return count > named; }))
            return false;
    }
    return true;
}

}  // namespace

std::optional<Deal> SampleDeal(const Observation& view, const std::vector<CardId>& deck,
                               SearchRandom& random) {
    std::vector<CardId> unseen = Unseen(view, deck);
    std::size_t hidden = static_cast<std::size_t>(std::max(view.DeckCount, 0));
    for (std::size_t seat = 0; seat < view.HandCounts.size(); ++seat)
        if (static_cast<std::int32_t>(seat) != view.Seat)
            hidden += static_cast<std::size_t>(std::max(view.HandCounts[seat], 0));
    if (hidden != unseen.size()) return std::nullopt;
    const bool known = KnownFits(view, unseen);
    if (known) {
        const auto shown = [&view](CardId card) {
            if (std::find(view.KnownStock.begin(), view.KnownStock.end(), card) != view.KnownStock.end())
                return true;
            for (std::size_t seat = 0; seat < view.HandCounts.size(); ++seat) {
                const auto& held = HeldBy(view, seat);
                if (std::find(held.begin(), held.end(), card) != held.end()) return true;
            }
            return false;
        };
        unseen.erase(std::remove_if(unseen.begin(), unseen.end(), shown), unseen.end());
    }
    // A deal in which a seat does not hold most of the suit it named is one a computer player would not
    // have made that choice in: it is kept only now and then (a soft weight, since a human may name any
    // suit), and another is drawn instead.
    std::optional<Deal> deal;
    for (int attempt = 0; attempt < NamingAttempts; ++attempt) {
        random.Shuffle(unseen);
        deal = DealRespecting(view, unseen, Narrowing::Every, known);
        if (!deal) deal = DealRespecting(view, unseen, Narrowing::Last, known);
        if (!deal) deal = DealRespecting(view, unseen, Narrowing::None, known);
        if (!deal || NamedAsMostHeld(view, *deal) || random.NextDouble() < OffNamingWeight) break;
    }
    return deal;
}

}  // namespace cardroom::Strong
