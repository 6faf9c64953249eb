#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::CrazyEights {

// The player on turn had nothing to drop and nothing to draw; the next seat is on turn.
class Passed final : public Shedding::Passed<Game> {
public:
    using Shedding::Passed<Game>::Passed;
};

}  // namespace cardroom::CrazyEights
