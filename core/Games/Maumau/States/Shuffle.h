#pragma once

#include <cstdint>

#include "Games/Maumau/States/StateImpl.h"

namespace cardroom::Maumau {

// Shuffles the stock with the room's seed, turns up the first card that is not a jack (the jacks go to the
// player on turn) and deals five cards to everyone. An opening seven opens a chain of one.
class Shuffle : public StateImpl {
public:
    Shuffle(Game& game, std::int32_t seed) : StateImpl(game), _seed(seed) {}
    FrameTask Handle() override;

private:
    std::int32_t _seed;
};

}  // namespace cardroom::Maumau
