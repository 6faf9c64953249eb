#pragma once

#include "Games/Maumau/States/StateImpl.h"

namespace cardroom::Maumau {

// The player on turn draws one card from the front of the stock and goes on with his turn. A stock that
// runs empty is rebuilt from the board under its top card, the card under the top card drawn next.
class Taken : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Maumau
