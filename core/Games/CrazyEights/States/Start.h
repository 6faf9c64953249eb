#pragma once

#include "Games/CrazyEights/States/StateImpl.h"

namespace cardroom::CrazyEights {

// A new game: every device proposes a shuffle seed; the first write wins.
class Start : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::CrazyEights
