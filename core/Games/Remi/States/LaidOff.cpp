/*
 * Carries out a lay-off written in the room: one card leaves the current hand and joins a meld in
 * the place the rules give it. The move is checked again here, and a refused one changes and
 * writes nothing.
 */
#include "Games/Remi/States/LaidOff.h"

#include <algorithm>

#include "Cards/Card.h"
#include "Core/Player.h"
#include "Platform/Log.h"

namespace cardroom::Remi {

FrameTask LaidOff::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    Card* card = InHand(current, _cardRef);
    // Both lists are used with the same index, so they must name the melds in the same order.
    const std::vector<CardStack*> stacks = Ctx.TableMeldStacks();
    const std::vector<Meld> melds = Ctx.TableMelds();
    const auto meld = static_cast<std::size_t>(_meld);
    std::optional<Meld> grown;
    // The sign is tested on the original number, because a negative one has become a huge index in
    // the cast.
    if (card && _meld >= 0 && meld < melds.size() && Ctx.HasOpened(current))
        grown = Rules::LayOff(melds[meld], card->Id());
    if (!grown) {
        Log::Error("LaidOff: " + _cardRef + " cannot be laid off onto meld " + std::to_string(_meld));
        co_return;
    }

    CardStack& stack = *stacks[meld];
    std::erase(current.Hand->Cards, card);
    // The stack is rebuilt from this copy in the order of the grown meld: a 4 laid onto 5-6-7
    // belongs in front, not at the end.
    std::vector<Card*> cards = stack.Cards;
    cards.push_back(card);
    stack.Cards.clear();
    for (CardId id : grown->Cards)
        stack.Cards.push_back(
            *std::find_if(cards.begin(), cards.end(), [&](Card* c) { return c->Id() == id; }));
    PropertyTable props;
    current.Hand->AddTo(props);
    stack.AddTo(props);
    SetState(props, current.Hand->Cards.empty() ? State::End : State::Play);
    Ctx.TrySetProperties(std::move(props));

    Moves moves{{card, &stack}};
    co_await RunMoves(std::move(moves));
    // Done after the move, when the new card may have its place below cards that lay there before.
    DrawInOrder(stack);
}

}  // namespace cardroom::Remi
