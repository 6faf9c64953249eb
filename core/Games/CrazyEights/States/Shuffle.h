#pragma once

#include <cstdint>

#include "Games/CrazyEights/States/StateImpl.h"

namespace cardroom::CrazyEights {

// Shuffles the stock with the room's seed, turns up the first card that is not an eight (the eights go to
// the player on turn) and deals five cards to everyone.
class Shuffle : public StateImpl {
public:
    Shuffle(Game& game, std::int32_t seed) : StateImpl(game), _seed(seed) {}
    FrameTask Handle() override;

private:
    std::int32_t _seed;
};

}  // namespace cardroom::CrazyEights
