#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// The player on turn has dropped a card on the board. Unless it was his last card, a nine turns the
// direction of play, an eight skips the next player and a seven lengthens the chain; then the next player is
// on turn. His last card ends the game.
class Dropped final : public Shedding::Dropped<Game> {
public:
    using Shedding::Dropped<Game>::Dropped;
};

}  // namespace cardroom::Maumau
