/*
 * Writes a random seed and the Shuffle state together, so the seed comes with the state using it.
 */
#include "Games/Tablanet/States/Start.h"

#include "Utils/GRandom.h"

namespace cardroom::Tablanet {

FrameTask Start::Handle() {
    PropertyTable props{{Game::PropSeed, GRandom::Instance().Next()}};
    SetState(props, State::Shuffle);
    Ctx.TrySetProperties(std::move(props));
    co_return;
}

}  // namespace cardroom::Tablanet
