#pragma once

#include <string>

#include "Games/Tablanet/States/StateImpl.h"

namespace cardroom::Tablanet {

// The player on turn laid a hand card on the board.
class Given : public StateImpl {
public:
    Given(Game& game, std::string handCardRef) : StateImpl(game), _handCardRef(std::move(handCardRef)) {}
    FrameTask Handle() override;

private:
    std::string _handCardRef;
};

}  // namespace cardroom::Tablanet
