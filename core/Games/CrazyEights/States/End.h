#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::CrazyEights {

// The player on turn has emptied his hand: he gains a point, every card goes back to the stock and the next
// game starts with him on turn.
class End final : public Shedding::End<Game> {
public:
    using Shedding::End<Game>::End;
};

}  // namespace cardroom::CrazyEights
