#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::CrazyEights {

// The player on turn has dropped a card on the board: the next seat is on turn, or his last card ends the
// game.
class Dropped final : public Shedding::Dropped<Game> {
public:
    using Shedding::Dropped<Game>::Dropped;
};

}  // namespace cardroom::CrazyEights
