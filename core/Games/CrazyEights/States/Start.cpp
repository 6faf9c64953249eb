/*
 * Offers a seed with Shuffle as the state value, then finishes without waiting.
 */
#include "Games/CrazyEights/States/Start.h"

namespace cardroom::CrazyEights {

FrameTask Start::Handle() {
    Shedding::ProposeSeed(Ctx, static_cast<std::int32_t>(State::Shuffle));
    co_return;
}

}  // namespace cardroom::CrazyEights
