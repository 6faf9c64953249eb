#pragma once

#include <vector>

#include "Games/Remi/States/StateImpl.h"

namespace cardroom {
class Player;
}  // namespace cardroom

namespace cardroom::Remi {

// The end of a game, by going out or because nothing can be taken: every seat scores the cards left in its
// hand (doubled when it laid nothing down), the seats' totals with the awards travel with the next game's
// Start, and every card goes back to the deck. The seat on turn, the one that went out, begins the next
// game.
class End : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;

    // Every seat's award by seat number, from the hands as they lie.
    std::vector<int> Awards() const;
    // The seats shown as winners: the one that went out and its partner; with no one out, the seats of the
    // best award, unless another side has it too.
    std::vector<Player*> Winners(const std::vector<int>& awards) const;

private:
    // Every card of the table into the deck: the board, the hands by seat, the melds in the order laid;
    // every stack and every key of this game's melding written.
    void Collect(PropertyTable& props, Moves& moves);
};

}  // namespace cardroom::Remi
