#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::CrazyEights {

// Shuffles the stock with the room's seed, turns up the first card that is not an eight (the eights go to
// the player on turn) and deals five cards to everyone.
class Shuffle final : public Shedding::Shuffle<Game> {
public:
    using Shedding::Shuffle<Game>::Shuffle;
};

}  // namespace cardroom::CrazyEights
