/*
 * Draws a random seed and offers it together with the Shuffle state in one compare-and-set write.
 */
#include "Games/Remi/States/Start.h"

#include "Utils/GRandom.h"

namespace cardroom::Remi {

FrameTask Start::Handle() {
    PropertyTable props{{Game::PropSeed, GRandom::Instance().Next()}};
    SetState(props, State::Shuffle);
    Ctx.TrySetProperties(std::move(props));
    co_return;
}

}  // namespace cardroom::Remi
