#pragma once

#include "Games/Maumau/States/StateImpl.h"

namespace cardroom::Maumau {

// The player on turn passes; the next player in the direction of play is on turn.
class Passed : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Maumau
