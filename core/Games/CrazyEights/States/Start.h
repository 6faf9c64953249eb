#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::CrazyEights {

// A new game: every device proposes a shuffle seed; the first write wins.
class Start final : public Shedding::Start<Game> {
public:
    using Shedding::Start<Game>::Start;
};

}  // namespace cardroom::CrazyEights
