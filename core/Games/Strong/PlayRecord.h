#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::Strong {

// A set of cards as bits at their face index: what would have gone on the board at a turn, or what a place
// in a hidden hand may still hold.
using CardSet = std::uint64_t;
constexpr CardSet CardBit(CardId card) {
    return CardSet{1} << CardReference::FaceIndex(card.Suit, card.Rank);
}
CardSet SetOf(const std::vector<CardId>& cards);

// One thing the open play showed of a seat's hand, in the order it happened. A hand's order is that in which
// its cards came (the deal, then every draw appended), so a seat's events tell where in its hand each card
// lies: a card came in, face down or one every seat saw (`Known`); the seat played `Card` while `Acceptable`
// would have gone, `Preferred` (those that are not wild) first; or it drew or passed holding none of
// `Acceptable`.
struct HandEvent {
    enum class Kind : std::uint8_t { Received, Played, HeldNone };
    Kind What = Kind::Received;
    bool Known = false;
    CardId Card{};
    CardSet Acceptable = 0;
    CardSet Preferred = 0;
    friend bool operator==(const HandEvent&, const HandEvent&) = default;
};

// What the open play has told every seat about the others' hands and the stock in a shedding game: per seat,
// every card that came into its hand and went out of it, and what each of its turns showed it did not hold.
// A stock rebuilt from the board is not shuffled, so its order is the board's, which every seat watched: the
// record keeps that known front of the stock, and every card a seat draws from it is known to be in that
// seat's hand until it is played. Every device keeps one from the states it runs; nothing in it comes from a
// hidden stack, only from the board and from how many cards each draw took.
class PlayRecord {
public:
    struct Seat {
        // Cards known to be in the hand: seen going in (drawn from the known front of the stock, or turned
        // up at the opening) and not played since.
        std::vector<CardId> Held() const;
        // The suit the seat named with the wild card it dropped last, and that card's suit, while it has not
        // moved since: a computer player names the suit it holds most of. -1 when there is none.
        std::int32_t NamedSuit = -1;
        std::int32_t NamedWithSuit = -1;
        // Everything the open play showed of the hand since the deal, oldest first.
        std::vector<HandEvent> Events;
        friend bool operator==(const Seat&, const Seat&) = default;
    };

    // A new deal: nothing is known.
    void Clear() {
        _seats.clear();
        _knownStock.clear();
    }
    // `seat` drew or passed while none of `acceptable` was in its hand.
    void HeldNone(std::int32_t seat, CardSet acceptable);
    // `seat` named `named` with a wild card of `wildSuit`, which it has just played.
    void Named(std::int32_t seat, CardSuit named, CardSuit wildSuit);
    // `card` went into the hand of `seat` face up (a wild card turned up at the opening).
    void Shown(std::int32_t seat, CardId card);
    // `seat` was dealt `count` cards face down.
    void Dealt(std::int32_t seat, std::size_t count);
    // `cards` (open board cards, in draw order) were put in front of the stock's cards.
    void StockRebuilt(const std::vector<CardId>& cards);
    // `seat` took `count` cards from the front of a stock that held `stockCards` before (from its back when
    // `fromBack`): those that came from the known part are known to be in its hand, the rest are not.
    void Drew(std::int32_t seat, std::size_t count, std::size_t stockCards, bool fromBack = false);
    // `seat` played `card` while `acceptable` would have gone, `preferred` among them before the others.
    void Played(std::int32_t seat, CardId card, CardSet acceptable, CardSet preferred);

    const std::vector<Seat>& Seats() const { return _seats; }
    // The stock's front whose order is known, in draw order; the stock's other cards lie behind it.
    const std::vector<CardId>& KnownStock() const { return _knownStock; }

private:
    Seat& At(std::int32_t seat);

    std::vector<Seat> _seats;
    std::vector<CardId> _knownStock;
};

}  // namespace cardroom::Strong
