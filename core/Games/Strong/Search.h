#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Cards/CardId.h"
#include "Games/Strong/Observation.h"

namespace cardroom::Strong {

// The search's own generator (splitmix64): cheap enough for the rollouts, and the same sequence on every
// machine, so that a seeded search replays exactly.
class SearchRandom {
public:
    explicit SearchRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // In [0, bound); bound must be above 0.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
    // In [0, 1).
    double NextDouble() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
    }

private:
    std::uint64_t _state;
};

// The four suits over the ranks from `lowest` to the Ace.
std::vector<CardId> DeckFrom(CardRank lowest);

// The cards of `deck` that the seat cannot see: neither in its hand nor in an open stack.
std::vector<CardId> Unseen(const Observation& view, const std::vector<CardId>& deck);

// One determinization: the unseen cards dealt at random into the other seats' hands (as many as each
// holds) and the stock (the rest, in random order). None when the counts do not add up.
struct Deal {
    std::vector<std::vector<CardId>> Hands;  // by seat; the observing seat's own hand as it is
    std::vector<CardId> Stock;
};
// A place in a hidden hand, in the hand's order: the card every seat saw go there, or any of `Fits`.
struct HandPlace {
    std::optional<CardId> Known;
    CardSet Fits = 0;
};

// Draws determinizations of one observation, working out once what they all share. With
// `followHandOrder` (a shedding game whose computer players play the first card in their hand's order that
// goes) every hidden hand is dealt in an order its seat's play allows, each card where it may lie.
class DealSampler {
public:
    DealSampler(const Observation& view, const std::vector<CardId>& deck, bool followHandOrder,
                SearchRandom& random);
    std::optional<Deal> Next(SearchRandom& random);

private:
    void FollowHands(SearchRandom& random);

    const Observation& _view;
    std::vector<CardId> _unseen;  // less the known stock
    CardSet _pool = 0;            // the same as a set
    bool _valid = false;          // the counts of hidden cards add up
    bool _known = false;          // what the play showed of the stock fits the room
    bool _followHandOrder;
    std::vector<std::vector<std::vector<HandPlace>>> _orders;  // by seat, orders its hand may have
};

// One determinization (a DealSampler's first).
std::optional<Deal> SampleDeal(const Observation& view, const std::vector<CardId>& deck, SearchRandom& random,
                               bool followHandOrder = false);

// Picks the candidate with the best mean outcome over sampled worlds, spending `samples` evaluations per
// candidate in all. Every candidate of a round is played out in the same sampled worlds with the same
// rollout seeds (common random numbers), so that the comparison measures the move and not the luck of the
// draw; after each round the worse half is dropped (successive halving), so that the later samples go to
// the moves that are hard to tell apart. `evaluate(candidate, deal, rolloutSeed)` returns the outcome for
// the observing seat, higher is better; the worlds are dealt as DealSampler deals them, with
// `followHandOrder`. Returns the index of the best candidate (the first on a tie).
template <class Evaluate>
std::size_t BestCandidate(const Observation& view, const std::vector<CardId>& deck, std::size_t candidates,
                          int samples, Evaluate&& evaluate, bool followHandOrder = false) {
    if (candidates < 2) return 0;
    std::vector<std::size_t> alive(candidates);
    for (std::size_t c = 0; c < candidates; ++c) alive[c] = c;
    int rounds = 1;
    for (std::size_t left = candidates; left > 2; left = (left + 1) / 2) ++rounds;
    const long budget = static_cast<long>(samples) * static_cast<long>(candidates);
    SearchRandom random(view.SearchSeed);
    std::vector<double> totals(candidates, 0.0);
    std::vector<int> counts(candidates, 0);
    DealSampler sampler(view, deck, followHandOrder, random);
    const auto mean = [&](std::size_t c) { return counts[c] > 0 ? totals[c] / counts[c] : 0.0; };
    while (true) {
        const long perCandidate = std::max(1L, budget / (rounds * static_cast<long>(alive.size())));
        for (long sample = 0; sample < perCandidate; ++sample) {
            const auto deal = sampler.Next(random);
            if (!deal) return 0;
            const std::uint64_t rolloutSeed = random.Next();
            for (std::size_t c : alive) {
                totals[c] += evaluate(c, *deal, rolloutSeed);
                ++counts[c];
            }
        }
        std::stable_sort(alive.begin(), alive.end(),
                         [&](std::size_t a, std::size_t b) { return mean(a) > mean(b); });
        if (alive.size() <= 2) return alive.front();
        alive.resize((alive.size() + 1) / 2);
        std::sort(alive.begin(), alive.end());
    }
}

}  // namespace cardroom::Strong
