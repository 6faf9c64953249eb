#pragma once

#include <string>

#include "Games/Maumau/States/StateImpl.h"

namespace cardroom::Maumau {

// The player on turn has dropped a card on the board. Unless it was his last card, a nine turns the
// direction of play, an eight skips the next player and a seven lengthens the chain; then the next player is
// on turn. His last card ends the game.
class Dropped : public StateImpl {
public:
    Dropped(Game& game, std::string handCardRef) : StateImpl(game), _handCardRef(std::move(handCardRef)) {}
    FrameTask Handle() override;

protected:
    std::string _handCardRef;
};

}  // namespace cardroom::Maumau
