/*
 * The ordinary drop runs first because it hides the chosen suit; the new one is shown afterwards.
 */
#include "Games/Maumau/States/DroppedJack.h"

namespace cardroom::Maumau {

FrameTask DroppedJack::Handle() {
    co_await Dropped::Handle();
    Ctx.ChosenSuit = _handJackSuit;
    Ctx.ShowChosenSuit();
}

}  // namespace cardroom::Maumau
