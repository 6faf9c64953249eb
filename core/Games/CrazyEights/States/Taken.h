#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::CrazyEights {

// The player on turn draws one card from the front of the stock and goes on with his turn. An empty stock
// is first rebuilt from the board under its top card, the oldest board card drawn first.
class Taken final : public Shedding::Taken<Game> {
public:
    using Shedding::Taken<Game>::Taken;
};

}  // namespace cardroom::CrazyEights
