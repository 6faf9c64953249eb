#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// The decision of the player on turn. Facing an open seven chain only a seven may be dropped, or the
// penalty accepted; a move after a draw also clears "taken".
class Play final : public Shedding::Play<Game> {
public:
    using Shedding::Play<Game>::Play;
};

}  // namespace cardroom::Maumau
