#pragma once

#include "Games/Remi/States/StateImpl.h"

namespace cardroom::Remi {

// A new game: every device proposes a shuffle seed; the one written first is the one all devices use.
class Start : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Remi
