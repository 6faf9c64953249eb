#pragma once

#include <cstdint>

#include "Games/Tablanet/States/StateImpl.h"

namespace cardroom::Tablanet {

// Shuffles the deck with the room's seed, the same order on every device, and lays four cards on the board.
class Shuffle : public StateImpl {
public:
    Shuffle(Game& game, std::int32_t seed) : StateImpl(game), _seed(seed) {}
    FrameTask Handle() override;

private:
    std::int32_t _seed;
};

}  // namespace cardroom::Tablanet
