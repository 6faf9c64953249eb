#pragma once

#include <cstdint>

#include "Games/Sevens/States/StateImpl.h"

namespace cardroom::Sevens {

// Shuffles the deck with the room's seed, the same order on every device. Nothing moves on screen.
class Shuffle : public StateImpl {
public:
    Shuffle(Game& game, std::int32_t seed) : StateImpl(game), _seed(seed) {}
    FrameTask Handle() override;

private:
    std::int32_t _seed;
};

}  // namespace cardroom::Sevens
