#pragma once

#include <vector>

#include "Games/Maumau/States/StateImpl.h"

namespace cardroom {
class Card;
}  // namespace cardroom

namespace cardroom::Maumau {

// The decision of the player on turn. Only the device that moves for him decides: this device's human
// through the card affordances under the turn timer, or a computer player on the master client. Facing an
// open seven chain only a seven may be dropped, or the penalty accepted.
class Play : public StateImpl {
public:
    explicit Play(Game& game) : StateImpl(game) {}
    FrameTask Handle() override;

    void Drop(Card& card);
    void DropJack(Card& card, CardSuit suit);
    void Take();
    void Surrend();
    void Pass();
    // Writes the move: with the compare-and-set for a computer player, without for this device's human. A
    // move after a draw also clears "taken".
    void SetProps(PropertyTable props);
    // Stops the timer and takes the affordances away.
    void ResetInteraction();

    bool HasPlayed() const { return _hasPlayed; }
    const std::vector<Card*>& Acceptable() const { return _acceptable; }
    const std::vector<Card*>& Unacceptable() const { return _unacceptable; }
    const Shedding::HumanOffer& Offer() const { return _offer; }

private:
    FrameTask Decide();
    void MakeBotMove(const Turn& turn);
    void Apply(const Move& move);

    bool _hasPlayed = false;
    std::vector<Card*> _acceptable;
    std::vector<Card*> _unacceptable;
    Shedding::HumanOffer _offer;
};

}  // namespace cardroom::Maumau
