/*
 * Gives Mau-Mau's states a common way to name the state that follows.
 */
#pragma once

#include "Games/Maumau/Game.h"
#include "Games/StateImpl.h"

namespace cardroom::Maumau {

// The base of Mau-Mau's states.
class StateImpl : public cardroom::StateImpl<Game> {
public:
    using cardroom::StateImpl<Game>::StateImpl;

protected:
    // Fills the table only; the caller still has to write it, together with its other changes.
    static void SetState(PropertyTable& props, State state) {
        props.Set(Game::PropState, static_cast<std::int32_t>(state));
    }
};

}  // namespace cardroom::Maumau
