#pragma once

#include <cstdint>
#include <string>

#include "Games/Remi/States/StateImpl.h"

namespace cardroom::Remi {

// The player on turn, who has opened, lays one card of his hand off onto a meld of the table; the meld lies
// in its order again (a run from its lowest card). He goes on with his turn, or, with no card left, has gone
// out and the game ends.
class LaidOff : public StateImpl {
public:
    LaidOff(Game& game, std::string cardRef, std::int32_t meld)
        : StateImpl(game), _cardRef(std::move(cardRef)), _meld(meld) {}
    FrameTask Handle() override;

private:
    std::string _cardRef;
    std::int32_t _meld;
};

}  // namespace cardroom::Remi
