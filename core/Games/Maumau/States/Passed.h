#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// The player on turn passes; the next player in the direction of play is on turn.
class Passed final : public Shedding::Passed<Game> {
public:
    using Shedding::Passed<Game>::Passed;
};

}  // namespace cardroom::Maumau
