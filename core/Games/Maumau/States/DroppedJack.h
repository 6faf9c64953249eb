#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// A dropped jack: the drop, then the named suit is shown and must be followed.
class DroppedJack final : public Shedding::DroppedWild<Game> {
public:
    using Shedding::DroppedWild<Game>::DroppedWild;
};

}  // namespace cardroom::Maumau
