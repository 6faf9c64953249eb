#pragma once

#include <string>

#include "Games/Remi/States/StateImpl.h"

namespace cardroom::Remi {

// The card the player on turn chose goes from the deck or the board into his hand. A deck left empty is
// refilled with the board's cards under its top card, and the player goes on to meld and discard.
class Took : public StateImpl {
public:
    Took(Game& game, std::string cardRef) : StateImpl(game), _cardRef(std::move(cardRef)) {}
    FrameTask Handle() override;

private:
    // The stack that holds the card: the deck or the board; none for any other place.
    CardStack* Source(const Card* card) const;
    // Every card of the board but its top goes under the deck, in board order.
    void RefillDeck(PropertyTable& props, Moves& moves);

    std::string _cardRef;
};

}  // namespace cardroom::Remi
