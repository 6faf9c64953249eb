/*
 * Gives the states one way to work: fill a property table, write it, then play the collected card
 * moves. The helpers hold no data themselves; WriteMove reads the player on turn and the queue
 * through Ctx.
 */
#include "Games/Remi/States/StateImpl.h"

#include "Cards/Card.h"
#include "Core/Player.h"

namespace cardroom::Remi {

void StateImpl::SetState(PropertyTable& props, State state) {
    props.Set(Game::PropState, static_cast<std::int32_t>(state));
}

// The list is taken by value so that the coroutine frame owns it across the awaits.
FrameTask StateImpl::RunMoves(Moves moves, bool instant) {
    // Each await names its own task: a conditional between two tasks in one await is destroyed twice by
    // GCC 12.
    for (auto [card, stack] : moves) {
        if (instant)
            co_await card->InstantMove(*stack);
        else
            co_await card->MoveTo(*stack);
    }
}

void StateImpl::WriteMove(PropertyTable props) {
    if (Ctx.CurrentPlayer->Bot)
        Ctx.TrySetProperties(std::move(props));
    else if (!Ctx.HasQueuedStates())
        Ctx.SetProperties(std::move(props));
}

Card* StateImpl::InHand(const Player& player, std::string_view cardRef) {
    for (Card* card : player.Hand->Cards)
        if (card->Name() == cardRef) return card;
    return nullptr;
}

// Each card goes to the end of its siblings in turn; one in flight keeps its place.
void StateImpl::DrawInOrder(const CardStack& stack) {
    for (Card* card : stack.Cards)
        if (SceneObject* parent = card->Parent(); parent && !card->InFlight())
            card->SetSiblingIndex(static_cast<int>(parent->Children().size()));
}

}  // namespace cardroom::Remi
