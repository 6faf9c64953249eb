#pragma once

#include "Games/Maumau/States/Dropped.h"

namespace cardroom::Maumau {

// A dropped jack: the drop, then the named suit is shown and must be followed.
class DroppedJack : public Dropped {
public:
    DroppedJack(Game& game, std::string handCardRef, CardSuit suit)
        : Dropped(game, std::move(handCardRef)), _handJackSuit(suit) {}
    FrameTask Handle() override;

private:
    CardSuit _handJackSuit;
};

}  // namespace cardroom::Maumau
