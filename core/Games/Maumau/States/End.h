#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// The player on turn has emptied his hand: he gains a point, every card goes back to the stock and the next
// game starts with him on turn, in the direction of play the game ended with.
class End final : public Shedding::End<Game> {
public:
    using Shedding::End<Game>::End;
};

}  // namespace cardroom::Maumau
