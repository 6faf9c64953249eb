#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "Games/Remi/Game.h"
#include "Games/StateImpl.h"

namespace cardroom {
class Card;
class Player;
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
    // Writes a move of the player on turn: with the compare-and-set for a computer player (only the master
    // client moves for it), without for this device's human. A state queued while the human chose was
    // written for this step by another device; his late move would stand over it in the room, so it is
    // dropped.
    void WriteMove(PropertyTable props);
    // The card of the player's hand with this reference, or none.
    static Card* InHand(const Player& player, std::string_view cardRef);
    // Takes an affordance of this turn off the object it is attached to, if it is still there.
    template <class T>
    static void Remove(T*& behaviour) {
        if (behaviour) behaviour->Object().RemoveBehaviour(behaviour);
        behaviour = nullptr;
    }
    // Lays the stack's cards out in its list order, the last on top.
    static void DrawInOrder(const CardStack& stack);
};

}  // namespace cardroom::Remi
