#include "Games/Strong/Search.h"

#include <algorithm>
#include <array>
#include <bit>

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

// Whether what the open play showed of the stock fits the room: every card known to lie in it is an unseen
// one, none is known twice, and the stock holds no fewer cards. A device that missed part of the play can
// hold a record that does not; it is then left unused.
bool KnownFits(const Observation& view, const std::vector<CardId>& unseen) {
    if (view.KnownStock.size() > static_cast<std::size_t>(std::max(view.DeckCount, 0))) return false;
    CardSet open = SetOf(unseen);
    for (CardId card : view.KnownStock) {
        if ((open & CardBit(card)) == 0) return false;
        open &= ~CardBit(card);
    }
    return true;
}

// Deals the shuffled unseen cards in order to the other seats, and the rest to the stock behind its known
// front.
Deal DealAtRandom(const Observation& view, const std::vector<CardId>& pool, bool known) {
    const std::size_t seats = view.HandCounts.size();
    Deal deal;
    deal.Hands.resize(seats);
    std::size_t next = 0;
    for (std::size_t seat = 0; seat < seats; ++seat) {
        if (static_cast<std::int32_t>(seat) == view.Seat) {
            deal.Hands[seat] = view.Hand;
            continue;
        }
        const auto count = static_cast<std::size_t>(std::max(view.HandCounts[seat], 0));
        deal.Hands[seat].assign(pool.begin() + static_cast<std::ptrdiff_t>(next),
                                pool.begin() + static_cast<std::ptrdiff_t>(next + count));
        next += count;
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

using Place = HandPlace;

constexpr CardSet AllCards = (CardSet{1} << 52) - 1;

// Of the cards that fit a place, the share that are also among `keep`.
double Share(const Place& place, CardSet keep) {
    if (place.Known) return (CardBit(*place.Known) & keep) != 0 ? 1.0 : 0.0;
    const int fits = std::popcount(place.Fits);
    return fits > 0 ? static_cast<double>(std::popcount(place.Fits & keep)) / fits : 0.0;
}

// The one place `event` played its card from, drawn by how likely each makes what was seen: the card was
// there, every place before it held nothing the seat would have played first, and, for a wild card, no place
// after it held a plain card that went. None when no place fits.
std::optional<std::size_t> PlayedFrom(const std::vector<Place>& places, const HandEvent& event,
                                      SearchRandom& random) {
    const CardSet card = CardBit(event.Card);
    const bool plain = (card & event.Preferred) != 0;
    const CardSet before = ~(plain ? event.Preferred : event.Acceptable);
    const auto known = std::find_if(places.begin(), places.end(),
                                    [&](const Place& place) { return place.Known == event.Card; });
    std::vector<double> weights(places.size(), 0.0);
    double total = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (known != places.end() ? places.begin() + static_cast<std::ptrdiff_t>(k) != known
                                  : places[k].Known || (places[k].Fits & card) == 0)
            continue;
        double weight = places[k].Known ? 1.0 : 1.0 / std::max(1, std::popcount(places[k].Fits));
        for (std::size_t j = 0; j < places.size() && weight > 0; ++j)
            if (j < k)
                weight *= Share(places[j], before);
            else if (j > k && !plain)
                weight *= Share(places[j], ~event.Preferred);
        weights[k] = weight;
        total += weight;
    }
    if (total <= 0) return std::nullopt;
    double pick = random.NextDouble() * total;
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (weights[k] <= 0) continue;
        if (pick < weights[k]) return k;
        pick -= weights[k];
    }
    for (std::size_t k = places.size(); k-- > 0;)
        if (weights[k] > 0) return k;
    return std::nullopt;
}

// Follows a seat's hand through what the open play showed of it, taking the seat for a classic player:
// every card it played was the first in its hand's order that went (a wild card only when no plain card
// went), and it drew or passed only holding none that went. What is left is its hand as places, in order,
// each with the cards that fit it. A seat that plays in a way no hand explains (a human plays as he likes) is
// followed from there on as if nothing had been learned of its hidden cards. None when the events do not add
// up to a hand.
std::optional<std::vector<Place>> FollowHand(const std::vector<HandEvent>& events, SearchRandom& random) {
    std::vector<Place> places;
    const auto forget = [&places] {
        for (Place& place : places)
            if (!place.Known) place.Fits = AllCards;
    };
    for (const HandEvent& event : events) {
        switch (event.What) {
            case HandEvent::Kind::Received:
                places.push_back(event.Known ? Place{event.Card, CardBit(event.Card)}
                                             : Place{std::nullopt, AllCards});
                break;
            case HandEvent::Kind::HeldNone: {
                const bool fits = std::all_of(places.begin(), places.end(), [&](const Place& place) {
                    return place.Known ? (CardBit(*place.Known) & event.Acceptable) == 0
                                       : (place.Fits & ~event.Acceptable) != 0;
                });
                if (!fits) {
                    forget();
                    break;
                }
                for (Place& place : places)
                    if (!place.Known) place.Fits &= ~event.Acceptable;
                break;
            }
            case HandEvent::Kind::Played: {
                auto from = PlayedFrom(places, event, random);
                if (!from) {
                    // Played as no classic player would: the card came from any place it may lie in.
                    forget();
                    from = PlayedFrom(places, {HandEvent::Kind::Played, false, event.Card, 0, 0}, random);
                    if (!from) return std::nullopt;
                    places.erase(places.begin() + static_cast<std::ptrdiff_t>(*from));
                    break;
                }
                const bool plain = (CardBit(event.Card) & event.Preferred) != 0;
                for (std::size_t j = 0; j < places.size(); ++j) {
                    if (places[j].Known) continue;
                    if (j < *from)
                        places[j].Fits &= ~(plain ? event.Preferred : event.Acceptable);
                    else if (j > *from && !plain)
                        places[j].Fits &= ~event.Preferred;
                }
                places.erase(places.begin() + static_cast<std::ptrdiff_t>(*from));
                break;
            }
        }
    }
    return places;
}

CardId CardAt(int faceIndex) {
    return {static_cast<CardSuit>(faceIndex % 4), static_cast<CardRank>(faceIndex / 4)};
}

// One of `cards` at random; `cards` must not be empty.
int AnyOf(CardSet cards, SearchRandom& random) {
    for (std::size_t skip = random.Below(static_cast<std::size_t>(std::popcount(cards))); skip > 0; --skip)
        cards &= cards - 1;
    return std::countr_zero(cards);
}

// Deals every hidden hand in one of the orders the open play allows it (`orders`, by seat), each place a card
// that fits it (the most narrowed places first; a place no card is left for takes any), and the rest of
// `pool` to the stock behind its known front.
std::optional<Deal> DealInOrder(const Observation& view,
                                const std::vector<std::vector<std::vector<Place>>>& orders, CardSet pool,
                                bool known, SearchRandom& random) {
    const std::size_t seats = view.HandCounts.size();
    std::vector<std::vector<Place>> hands(seats);
    for (std::size_t seat = 0; seat < seats && seat < orders.size(); ++seat)
        if (!orders[seat].empty()) hands[seat] = orders[seat][random.Below(orders[seat].size())];
    for (auto& places : hands) {
        for (Place& place : places) {
            if (!place.Known) continue;
            if ((pool & CardBit(*place.Known)) != 0)
                pool &= ~CardBit(*place.Known);
            else
                place = {std::nullopt, AllCards};
        }
    }
    std::vector<Place*> open;
    for (auto& places : hands)
        for (Place& place : places)
            if (!place.Known) open.push_back(&place);
    random.Shuffle(open);
    std::stable_sort(open.begin(), open.end(), [pool](const Place* a, const Place* b) {
        return std::popcount(a->Fits & pool) < std::popcount(b->Fits & pool);
    });
    for (Place* place : open) {
        if (pool == 0) return std::nullopt;
        const CardSet fits = place->Fits & pool;
        const int card = AnyOf(fits != 0 ? fits : pool, random);
        pool &= ~(CardSet{1} << card);
        place->Known = CardAt(card);
    }
    Deal deal;
    deal.Hands.resize(seats);
    for (std::size_t seat = 0; seat < seats; ++seat) {
        if (static_cast<std::int32_t>(seat) == view.Seat) {
            deal.Hands[seat] = view.Hand;
            continue;
        }
        for (const Place& place : hands[seat]) deal.Hands[seat].push_back(*place.Known);
    }
    if (known) deal.Stock = view.KnownStock;
    std::vector<CardId> rest;
    for (; pool != 0; pool &= pool - 1) rest.push_back(CardAt(std::countr_zero(pool)));
    random.Shuffle(rest);
    deal.Stock.insert(deal.Stock.end(), rest.begin(), rest.end());
    return deal;
}

}  // namespace

DealSampler::DealSampler(const Observation& view, const std::vector<CardId>& deck, bool followHandOrder,
                         SearchRandom& random)
    : _view(view), _unseen(Unseen(view, deck)), _followHandOrder(followHandOrder) {
    std::size_t hidden = static_cast<std::size_t>(std::max(view.DeckCount, 0));
    for (std::size_t seat = 0; seat < view.HandCounts.size(); ++seat)
        if (static_cast<std::int32_t>(seat) != view.Seat)
            hidden += static_cast<std::size_t>(std::max(view.HandCounts[seat], 0));
    _valid = hidden == _unseen.size();
    if (!_valid) return;
    _known = KnownFits(view, _unseen);
    _pool = SetOf(_unseen);
    if (_known) {
        _pool &= ~SetOf(view.KnownStock);
        std::erase_if(_unseen, [this](CardId card) { return (CardBit(card) & ~_pool) != 0; });
    }
    if (followHandOrder) FollowHands(random);
}

void DealSampler::FollowHands(SearchRandom& random) {
    // Which place each played card came from is drawn anew for every order; the orders are drawn once per
    // decision, and each deal takes one of them, which costs far less than following the hands for every deal
    // and loses nothing the figures could tell.
    constexpr int Orders = 64;
    const std::size_t seats = _view.HandCounts.size();
    _orders.assign(seats, {});
    for (std::size_t seat = 0; seat < seats; ++seat) {
        if (static_cast<std::int32_t>(seat) == _view.Seat) continue;
        const auto count = static_cast<std::size_t>(std::max(_view.HandCounts[seat], 0));
        for (int order = 0; order < Orders && seat < _view.Events.size(); ++order) {
            auto places = FollowHand(_view.Events[seat], random);
            // The places a seat's events leave do not depend on the draws: when they do not add up to its
            // hand once (a device that came in during the game), they never do.
            if (!places || places->size() != count) {
                _orders[seat].clear();
                break;
            }
            _orders[seat].push_back(std::move(*places));
        }
        if (_orders[seat].empty())
            _orders[seat].push_back(std::vector<Place>(count, Place{std::nullopt, AllCards}));
    }
}

std::optional<Deal> DealSampler::Next(SearchRandom& random) {
    if (!_valid) return std::nullopt;
    // A deal in which a seat does not hold most of the suit it named is one a computer player would not
    // have made that choice in: it is kept only now and then (a soft weight, since a human may name any
    // suit), and another is drawn instead.
    std::optional<Deal> deal;
    std::vector<CardId> unseen = _unseen;
    for (int attempt = 0; attempt < NamingAttempts; ++attempt) {
        if (_followHandOrder) {
            deal = DealInOrder(_view, _orders, _pool, _known, random);
        } else {
            random.Shuffle(unseen);
            deal = DealAtRandom(_view, unseen, _known);
        }
        if (!deal || NamedAsMostHeld(_view, *deal) || random.NextDouble() < OffNamingWeight) break;
    }
    return deal;
}

std::optional<Deal> SampleDeal(const Observation& view, const std::vector<CardId>& deck, SearchRandom& random,
                               bool followHandOrder) {
    return DealSampler(view, deck, followHandOrder, random).Next(random);
}

}  // namespace cardroom::Strong
