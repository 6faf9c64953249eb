#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::Strong {

// What the open play has told every seat about the others' hands and the stock in a shedding game. A seat
// that draws or passes held no card that would have gone on the board then: per seat it keeps the cards its
// last draw or pass ruled out and how many unseen cards it has taken since, which that knowledge does not
// cover. A stock rebuilt from the board is not shuffled, so its order is the board's, which every seat
// watched: the record keeps that known front of the stock, and every card a seat draws from it is known to
// be in that seat's hand until it is played. Every device keeps one from the states it runs; nothing in it
// comes from a hidden stack, only from the board and from how many cards each draw took.
// One draw or pass of a seat (or a wild card it dropped): what would have gone then, and how many unseen
// cards it has taken since, which that ruling does not cover.
struct Ruling {
    std::vector<CardId> RuledOut;
    std::int32_t TakenSince = 0;
    friend bool operator==(const Ruling&, const Ruling&) = default;
};

class PlayRecord {
public:
    // How many rulings before the last one a seat keeps.
    static constexpr std::size_t EarlierRulings = 3;

    struct Seat {
        std::vector<CardId> RuledOut;
        std::int32_t TakenSince = 0;
        // Cards known to be in the hand: drawn from the known front of the stock and not played since.
        std::vector<CardId> Held;
        // The rulings before the last one, oldest first: the cards the seat has held since then avoid
        // those too.
        std::vector<Ruling> Earlier;
        // The suit the seat named with the wild card it dropped last, and that card's suit, while it has not
        // moved since: a computer player names the suit it holds most of. -1 when there is none.
        std::int32_t NamedSuit = -1;
        std::int32_t NamedWithSuit = -1;
        friend bool operator==(const Seat&, const Seat&) = default;
    };

    // A new deal: nothing is known.
    void Clear() {
        _seats.clear();
        _knownStock.clear();
    }
    // `seat` drew or passed while none of `ruledOut` was in its hand.
    void HeldNone(std::int32_t seat, std::vector<CardId> ruledOut);
    // `seat` took `count` cards it was not seen to hold before.
    void Took(std::int32_t seat, std::int32_t count);
    // `seat` named `named` with a wild card of `wildSuit`, which it has just played.
    void Named(std::int32_t seat, CardSuit named, CardSuit wildSuit);
    // `card` went into the hand of `seat` face up (a wild card turned up at the opening).
    void Shown(std::int32_t seat, CardId card) { At(seat).Held.push_back(card); }
    // `cards` (open board cards, in draw order) were put in front of the stock's cards.
    void StockRebuilt(const std::vector<CardId>& cards);
    // `seat` took `count` cards from the front of a stock that held `stockCards` before (from its back when
    // `fromBack`): those that came from the known part are known to be in its hand, the rest are not.
    void Drew(std::int32_t seat, std::size_t count, std::size_t stockCards, bool fromBack = false);
    // `seat` played `card`: if it was known to be in its hand, it is no longer; if its last draw had ruled
    // the card out, it is one it took since; a seat that plays a card it was ruled not to hold drew by
    // choice, and what its draw told is forgotten.
    void Played(std::int32_t seat, CardId card);

    const std::vector<Seat>& Seats() const { return _seats; }
    // The stock's front whose order is known, in draw order; the stock's other cards lie behind it.
    const std::vector<CardId>& KnownStock() const { return _knownStock; }

private:
    Seat& At(std::int32_t seat);

    std::vector<Seat> _seats;
    std::vector<CardId> _knownStock;
};

}  // namespace cardroom::Strong
