#pragma once

#include "Games/Sevens/States/StateImpl.h"

namespace cardroom::Sevens {

// A new game: every device proposes a shuffle seed; the one write the room applies gives the seed to all.
class GameStart : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Sevens
