#pragma once

#include "Games/Sevens/States/StateImpl.h"

namespace cardroom::Sevens {

// The round's cards go to the pile of the team that holds it, whose player leads the next round; the pile's
// caption shows "+{0}" with the round's Tens and Aces, one more for the last round of a game.
class RoundEnd : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;

    static constexpr double MoveDelay = 0.5;
    static constexpr double CaptionTime = 1.0;
};

}  // namespace cardroom::Sevens
