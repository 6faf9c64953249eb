#pragma once

#include "Games/CrazyEights/States/StateImpl.h"

namespace cardroom::CrazyEights {

// The player on turn had nothing to drop and nothing to draw; the next seat is on turn.
class Passed : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::CrazyEights
