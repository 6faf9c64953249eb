/*
 * Writes a random seed and the Shuffle state together in one table, then finishes without waiting.
 */
#include "Games/Sevens/States/GameStart.h"

#include "Utils/GRandom.h"

namespace cardroom::Sevens {

FrameTask GameStart::Handle() {
    PropertyTable props{{Game::PropSeed, GRandom::Instance().Next()}};
    SetState(props, State::Shuffle);
    Ctx.TrySetProperties(std::move(props));
    co_return;
}

}  // namespace cardroom::Sevens
