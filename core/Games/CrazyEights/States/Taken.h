#pragma once

#include "Games/CrazyEights/States/StateImpl.h"

namespace cardroom::CrazyEights {

// The player on turn draws one card from the front of the stock and goes on with his turn. An empty stock
// is first rebuilt from the board under its top card, the oldest board card drawn first.
class Taken : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::CrazyEights
