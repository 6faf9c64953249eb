#pragma once

#include <cstdint>

#include "Games/Remi/States/StateImpl.h"

namespace cardroom::Remi {

// Shuffles the deck with the room's seed, the same order on every device, and deals: each hand its cards
// from the player on turn going right, one more card to the player on turn, and one card face up on the
// board.
class Shuffle : public StateImpl {
public:
    Shuffle(Game& game, std::int32_t seed) : StateImpl(game), _seed(seed) {}
    FrameTask Handle() override;

private:
    // Takes up to `count` cards from the front of the deck into the stack, collecting their moves.
    void Deal(CardStack& to, std::size_t count, Moves& moves);

    std::int32_t _seed;
};

}  // namespace cardroom::Remi
