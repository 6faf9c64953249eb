#pragma once

#include "Games/CrazyEights/Game.h"
#include "Games/StateImpl.h"

namespace cardroom::CrazyEights {

// The base of Crazy Eights' states.
class StateImpl : public cardroom::StateImpl<Game> {
public:
    using cardroom::StateImpl<Game>::StateImpl;

protected:
    static void SetState(PropertyTable& props, State state) {
        props.Set(Game::PropState, static_cast<std::int32_t>(state));
    }
};

}  // namespace cardroom::CrazyEights
