/*
 * Leaves the end to the family's EndGame, passing Mau-Mau's Start value.
 */
#include "Games/Maumau/States/End.h"

namespace cardroom::Maumau {

FrameTask End::Handle() {
    co_await Shedding::EndGame(Ctx, static_cast<std::int32_t>(State::Start));
}

}  // namespace cardroom::Maumau
