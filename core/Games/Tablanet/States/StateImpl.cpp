/*
 * Picks the state that follows a move and holds the list and property helpers the states share.
 */
#include "Games/Tablanet/States/StateImpl.h"

#include <algorithm>

#include "Core/Player.h"

namespace cardroom::Tablanet {

State StateImpl::Successor(const Player& next) const {
    // A seat without a hand counts as out of cards. The deck is asked only then, so nobody is
    // dealt to while holding cards.
    if (next.Hand && !next.Hand->Cards.empty()) return State::Play;
    if (!Ctx.Deck->Cards.empty()) return State::Deal;
    return State::End;
}

bool StateImpl::TakeOut(std::vector<Card*>& cards, const Card* card) {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it == cards.end()) return false;
    cards.erase(it);
    return true;
}

bool StateImpl::Contains(const std::vector<Card*>& cards, const Card* card) {
    // Null is never contained, whatever the list holds.
    return card && std::find(cards.begin(), cards.end(), card) != cards.end();
}

void StateImpl::SetState(PropertyTable& props, State state) {
    props.Set(Game::PropState, static_cast<std::int32_t>(state));
}

}  // namespace cardroom::Tablanet
