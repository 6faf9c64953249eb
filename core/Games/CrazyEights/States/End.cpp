/*
 * Delegates to the shared end-of-game routine, passing Start as the state value.
 */
#include "Games/CrazyEights/States/End.h"

namespace cardroom::CrazyEights {

FrameTask End::Handle() {
    co_await Shedding::EndGame(Ctx, static_cast<std::int32_t>(State::Start));
}

}  // namespace cardroom::CrazyEights
