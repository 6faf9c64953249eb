/*
 * Moves the turn one seat on and returns to Play. The "taken" key needs no write here, as Play
 * cleared it when it announced the pass.
 */
#include "Games/Maumau/States/Passed.h"

#include "Core/Player.h"

namespace cardroom::Maumau {

FrameTask Passed::Handle() {
    Ctx.CurrentPlayer->ResetColor();
    Ctx.HasTakenCard = false;
    Ctx.CurrentPlayer = Ctx.NextPlayer();
    PropertyTable props{{Game::PropCurrent, Ctx.CurrentPlayer->Seat}};
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));
    co_return;
}

}  // namespace cardroom::Maumau
