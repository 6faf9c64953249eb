#include "Games/Remi/States/StateImpl.h"

#include "Cards/Card.h"

namespace cardroom::Remi {

void StateImpl::SetState(PropertyTable& props, State state) {
    props.Set(Game::PropState, static_cast<std::int32_t>(state));
}

FrameTask StateImpl::RunMoves(Moves moves, bool instant) {
    // Each await names its own task: a conditional between two tasks in one await is destroyed twice by
    // GCC 12.
    for (auto [card, stack] : moves) {
        if (instant)
            co_await card->InstantMove(*stack);
        else
            co_await card->MoveTo(*stack);
    }
}

}  // namespace cardroom::Remi
