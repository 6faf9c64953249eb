#pragma once

#include "Games/Maumau/Game.h"
#include "Games/SheddingStates.h"

namespace cardroom::Maumau {

// The player on turn draws one card from the front of the stock and goes on with his turn. A stock that
// runs empty is rebuilt from the board under its top card, the card under the top card drawn next.
class Taken final : public Shedding::Taken<Game> {
public:
    using Shedding::Taken<Game>::Taken;
};

}  // namespace cardroom::Maumau
