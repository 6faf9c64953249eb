#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::CrazyEights {

// The decision of the player on turn; without an acceptable card the draw, or the pass when nothing is
// left, is made for him.
class Play final : public Shedding::Play<Game> {
public:
    using Shedding::Play<Game>::Play;
};

}  // namespace cardroom::CrazyEights
