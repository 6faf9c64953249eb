/*
 * Proposes the seed with Shuffle as the state to follow.
 */
#include "Games/Maumau/States/Start.h"

namespace cardroom::Maumau {

FrameTask Start::Handle() {
    Shedding::ProposeSeed(Ctx, static_cast<std::int32_t>(State::Shuffle));
    co_return;
}

}  // namespace cardroom::Maumau
