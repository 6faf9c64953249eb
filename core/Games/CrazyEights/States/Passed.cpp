/*
 * Moves the turn on locally, then offers Play with the new seat; the compare-and-set admits one
 * device's write.
 */
#include "Games/CrazyEights/States/Passed.h"

#include "Core/Player.h"

namespace cardroom::CrazyEights {

FrameTask Passed::Handle() {
    // Must precede the reassignment, or the wrong seat is reset.
    Ctx.CurrentPlayer->ResetColor();
    Ctx.CurrentPlayer = Ctx.NextPlayer();
    PropertyTable props{{Game::PropCurrent, Ctx.CurrentPlayer->Seat}};
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));
    co_return;
}

}  // namespace cardroom::CrazyEights
