#pragma once

#include "Games/Tablanet/States/StateImpl.h"

namespace cardroom::Tablanet {

// A new game: every device proposes a shuffle seed; the one written first is the one all devices use.
class Start : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Tablanet
