#pragma once

#include "Games/CrazyEights/States/StateImpl.h"

namespace cardroom::CrazyEights {

// The player on turn has emptied his hand: he gains a point, every card goes back to the stock and the next
// game starts with him on turn.
class End : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::CrazyEights
