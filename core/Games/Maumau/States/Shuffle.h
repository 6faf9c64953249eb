#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// Shuffles the stock with the room's seed, turns up the first card that is not a jack (the jacks go to the
// player on turn) and deals five cards to everyone. An opening seven opens a chain of one.
class Shuffle final : public Shedding::Shuffle<Game> {
public:
    using Shedding::Shuffle<Game>::Shuffle;
};

}  // namespace cardroom::Maumau
