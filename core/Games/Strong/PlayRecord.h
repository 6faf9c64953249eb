#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::Strong {

// What the open play has told every seat about the others' hands in a shedding game: a seat that draws or
// passes held no card that would have gone on the board then. Per seat it keeps the cards its last draw or
// pass ruled out and how many cards it has taken since, which that knowledge does not cover. Every device
// keeps one from the states it runs; nothing in it comes from a hidden stack.
class PlayRecord {
public:
    struct Seat {
        std::vector<CardId> RuledOut;
        std::int32_t TakenSince = 0;
        friend bool operator==(const Seat&, const Seat&) = default;
    };

    // A new deal: nothing is known.
    void Clear() { _seats.clear(); }
    // `seat` drew or passed while none of `ruledOut` was in its hand.
    void HeldNone(std::int32_t seat, std::vector<CardId> ruledOut);
    // `seat` took `count` cards it was not seen to hold before.
    void Took(std::int32_t seat, std::int32_t count);
    // `seat` played `card`: if its last draw had ruled the card out, it is one it took since; a seat that
    // plays a card it was ruled not to hold drew by choice, and what its draw told is forgotten.
    void Played(std::int32_t seat, CardId card);

    const std::vector<Seat>& Seats() const { return _seats; }

private:
    Seat& At(std::int32_t seat);

    std::vector<Seat> _seats;
};

}  // namespace cardroom::Strong
