#pragma once

#include "Games/Maumau/States/StateImpl.h"

namespace cardroom::Maumau {

// The player on turn has emptied his hand: he gains a point, every card goes back to the stock and the next
// game starts with him on turn, in the direction of play the game ended with.
class End : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Maumau
