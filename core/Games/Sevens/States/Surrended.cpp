/*
 * Takes the turn colour off the current player and proposes RoundEnd as the next state.
 */
#include "Games/Sevens/States/Surrended.h"

#include "Core/Player.h"

namespace cardroom::Sevens {

FrameTask Surrended::Handle() {
    Ctx.CurrentPlayer->ResetColor();
    PropertyTable props;
    SetState(props, State::RoundEnd);
    Ctx.TrySetProperties(std::move(props));
    co_return;
}

}  // namespace cardroom::Sevens
