#pragma once

#include <utility>
#include <vector>

#include "Games/Sevens/Game.h"
#include "Games/StateImpl.h"

namespace cardroom {
class Card;
class CardStack;
}  // namespace cardroom

namespace cardroom::Sevens {

// The base of Sevens' states, with what several of them share.
class StateImpl : public cardroom::StateImpl<Game> {
public:
    using cardroom::StateImpl<Game>::StateImpl;

protected:
    // Card moves noted while a state computes its successor, run after the write.
    using Moves = std::vector<std::pair<Card*, CardStack*>>;

    // Writes the number of a state into the properties.
    static void SetState(PropertyTable& props, State state);
    static std::vector<CardId> Ids(const std::vector<Card*>& cards) { return Game::Ids(cards); }
    // Every card of `from` goes to the end of `to`; the moves are noted in order.
    static void MoveAll(CardStack& from, CardStack& to, Moves& moves);
};

}  // namespace cardroom::Sevens
