#pragma once

#include <string>

#include "Games/Remi/States/StateImpl.h"

namespace cardroom::Remi {

// The player on turn discards a card face up onto the board, which ends his turn: the turn passes to the
// right, or, when that was his last card, he has gone out and the game ends.
class Played : public StateImpl {
public:
    Played(Game& game, std::string cardRef) : StateImpl(game), _cardRef(std::move(cardRef)) {}
    FrameTask Handle() override;

private:
    std::string _cardRef;
};

}  // namespace cardroom::Remi
