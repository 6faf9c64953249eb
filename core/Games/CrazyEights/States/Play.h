#pragma once

#include <vector>

#include "Games/CrazyEights/States/StateImpl.h"

namespace cardroom {
class Card;
}  // namespace cardroom

namespace cardroom::CrazyEights {

// The decision of the player on turn. Only the device that moves for him decides: this device's human
// through the card affordances under the turn timer, or a computer player on the master client. Without an
// acceptable card the draw, or the pass when nothing is left, is made for him.
class Play : public StateImpl {
public:
    explicit Play(Game& game) : StateImpl(game) {}
    FrameTask Handle() override;

    void Drop(Card& card);
    void DropEight(Card& card, CardSuit suit);
    void Take();
    void Pass();
    // Writes the move: with the compare-and-set for a computer player, without for this device's human.
    void SetProps(PropertyTable props);
    // Stops the timer and takes the affordances away.
    void ResetInteraction();

    bool HasPlayed() const { return _hasPlayed; }
    const std::vector<Card*>& Acceptable() const { return _acceptable; }
    const std::vector<Card*>& Unacceptable() const { return _unacceptable; }
    const Shedding::HumanOffer& Offer() const { return _offer; }

private:
    FrameTask Decide();
    void Apply(const Move& move);

    bool _hasPlayed = false;
    std::vector<Card*> _acceptable;
    std::vector<Card*> _unacceptable;
    Shedding::HumanOffer _offer;
};

}  // namespace cardroom::CrazyEights
