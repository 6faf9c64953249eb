#pragma once

#include <utility>
#include <vector>

#include "Games/Remi/Game.h"
#include "Games/StateImpl.h"

namespace cardroom {
class Card;
}  // namespace cardroom

namespace cardroom::Remi {

// Card moves collected while a state computes its successor, run after the successor has been written.
using Moves = std::vector<std::pair<Card*, CardStack*>>;

// The base of Remi's states, with what several of them share.
class StateImpl : public cardroom::StateImpl<Game> {
public:
    using cardroom::StateImpl<Game>::StateImpl;

protected:
    // Writes the number of a state into the properties.
    static void SetState(PropertyTable& props, State state);
    // Runs the moves one after another, each to its end: flights of the room's card time, or instant ones.
    static FrameTask RunMoves(Moves moves, bool instant = false);
};

}  // namespace cardroom::Remi
