#pragma once

#include "Games/Sevens/States/StateImpl.h"

namespace cardroom::Sevens {

// The leader gave the round up: it ends, held by the other team.
class Surrended : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Sevens
