#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::CrazyEights {

// A dropped eight: the drop, then the named suit is shown and must be followed.
class DroppedEight final : public Shedding::DroppedWild<Game> {
public:
    using Shedding::DroppedWild<Game>::DroppedWild;
};

}  // namespace cardroom::CrazyEights
