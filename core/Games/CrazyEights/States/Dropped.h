#pragma once

#include <string>

#include "Games/CrazyEights/States/StateImpl.h"

namespace cardroom::CrazyEights {

// The player on turn has dropped a card on the board: the next seat is on turn, or his last card ends the
// game.
class Dropped : public StateImpl {
public:
    Dropped(Game& game, std::string handCardRef) : StateImpl(game), _handCardRef(std::move(handCardRef)) {}
    FrameTask Handle() override;

protected:
    std::string _handCardRef;
};

}  // namespace cardroom::CrazyEights
