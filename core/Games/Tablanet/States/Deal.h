#pragma once

#include "Games/Tablanet/States/StateImpl.h"

namespace cardroom::Tablanet {

// Six cards to every seat, three at a time in two rounds from the seat that leads the game.
class Deal : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;
};

}  // namespace cardroom::Tablanet
