#pragma once

#include <cstddef>
#include <vector>

#include "Cards/CardId.h"
#include "Games/Strong/Observation.h"

namespace cardroom::Strong {

// One move of Remi's strong player: on a Take the stack to take the top card of, in the melding phase the
// next lay-down, lay-off or discard.
struct RemiMove {
    enum class Kind : int { TakeDeck = 0, TakeBoard = 1, LayDown = 2, LayOff = 3, Discard = 4 };
    Kind What = Kind::TakeDeck;
    // LayDown: the melds, each its cards.
    std::vector<std::vector<CardId>> Melds;
    // LayOff and Discard: the hand card.
    CardId Card{};
    // LayOff: the number of the table's meld, in the order the melds were laid.
    std::size_t Meld = 0;

    friend bool operator==(const RemiMove&, const RemiMove&) = default;
};

// Remi at the strong level, for the seat on turn: the board's card is taken only when it can be melded this
// turn; a lay-down (the one that melds the most cards, an opening as soon as the hand holds one) and every
// lay-off are made at once; the discard is searched: each card is played out to the end of the game in
// sampled deals, the seats after it playing the classic policy, and the discard that wins most often goes.
RemiMove ChooseRemi(const Observation& view);

}  // namespace cardroom::Strong
