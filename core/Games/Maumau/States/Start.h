#pragma once

#include "Games/Maumau/States/StateImpl.h"

namespace cardroom::Maumau {

// A new game: every device proposes a shuffle seed; the first write wins.
class Start : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Maumau
