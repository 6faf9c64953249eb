#pragma once

#include "Games/Sevens/States/StateImpl.h"

namespace cardroom::Sevens {

// Fills the hands from the deck before a round, from the leader round the table.
class RoundStart : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Sevens
