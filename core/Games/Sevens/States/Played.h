#pragma once

#include <string>

#include "Games/Sevens/States/StateImpl.h"

namespace cardroom::Sevens {

// A card goes from the hand of the seat on turn onto the board. The turn passes on; after a full pass the
// round ends when the leader's team holds it, otherwise the leader decides.
class Played : public StateImpl {
public:
    Played(Game& game, std::string handCardRef) : StateImpl(game), _handCardRef(std::move(handCardRef)) {}
    FrameTask Handle() override;

private:
    std::string _handCardRef;
};

}  // namespace cardroom::Sevens
