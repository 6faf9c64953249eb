#pragma once

#include "Games/CrazyEights/States/Dropped.h"

namespace cardroom::CrazyEights {

// A dropped eight: the drop, then the named suit is shown and must be followed.
class DroppedEight : public Dropped {
public:
    DroppedEight(Game& game, std::string handCardRef, CardSuit suit)
        : Dropped(game, std::move(handCardRef)), _chosenSuit(suit) {}
    FrameTask Handle() override;

private:
    CardSuit _chosenSuit;
};

}  // namespace cardroom::CrazyEights
