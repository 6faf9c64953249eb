#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// The player on turn draws the chain's penalty, two cards per seven, from the end of the stock, and goes on
// with his turn. When the stock holds no more than the penalty, the board under its top card is turned
// first; a penalty larger than stock and board together draws what there is.
class Surrended final : public Shedding::StateImpl<Game> {
public:
    static constexpr State Value = State::Surrended;
    Surrended(Game& game, const PropertyTable& /*changed*/) : StateImpl(game) {}
    FrameTask Handle() override;
};

}  // namespace cardroom::Maumau
