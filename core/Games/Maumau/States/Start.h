#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// A new game: every device proposes a shuffle seed; the first write wins.
class Start final : public Shedding::Start<Game> {
public:
    using Shedding::Start<Game>::Start;
};

}  // namespace cardroom::Maumau
