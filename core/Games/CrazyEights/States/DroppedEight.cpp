/*
 * Lets the ordinary drop finish before the named suit is stored and shown.
 */
#include "Games/CrazyEights/States/DroppedEight.h"

namespace cardroom::CrazyEights {

FrameTask DroppedEight::Handle() {
    co_await Dropped::Handle();
    Ctx.ChosenSuit = _chosenSuit;
    Ctx.ShowChosenSuit();
}

}  // namespace cardroom::CrazyEights
