#pragma once

#include <string>
#include <vector>

#include "Games/StateImpl.h"
#include "Games/Tablanet/Game.h"

namespace cardroom {
class Card;
class Player;
}  // namespace cardroom

namespace cardroom::Tablanet {

// The base of Tablanet's states, with what several of them share.
class StateImpl : public cardroom::StateImpl<Game> {
public:
    using cardroom::StateImpl<Game>::StateImpl;

protected:
    // The state after a move, when `next` is on turn: his turn while he holds cards, else the next deal
    // while the deck has cards, else the end of the game.
    State Successor(const Player& next) const;
    // Takes the card out of the list; false when it is not there.
    static bool TakeOut(std::vector<Card*>& cards, const Card* card);
    static bool Contains(const std::vector<Card*>& cards, const Card* card);
    // Writes the number of a state into the properties.
    static void SetState(PropertyTable& props, State state);
};

}  // namespace cardroom::Tablanet
