/*
 * Provides the state write and the bulk card transfer that the Sevens states share.
 */
#include "Games/Sevens/States/StateImpl.h"

#include "Cards/Card.h"

namespace cardroom::Sevens {

void StateImpl::SetState(PropertyTable& props, State state) {
    props.Set(Game::PropState, static_cast<std::int32_t>(state));
}

// The two stacks must differ, since appending to the list being walked could invalidate the loop.
void StateImpl::MoveAll(CardStack& from, CardStack& to, Moves& moves) {
    for (Card* card : from.Cards) {
        moves.emplace_back(card, &to);
        to.Cards.push_back(card);
    }
    from.Cards.clear();
}

}  // namespace cardroom::Sevens
