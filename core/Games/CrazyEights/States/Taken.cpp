#include "Games/CrazyEights/States/Taken.h"

#include "Cards/Card.h"
#include "Core/Player.h"

namespace cardroom::CrazyEights {

FrameTask Taken::Handle() {
    std::vector<Card*>& deck = Ctx.Deck->Cards;
    CardStack& hand = *Ctx.CurrentPlayer->Hand;
    PropertyTable props;
    Shedding::Moves moves;
    if (deck.empty()) Shedding::RefillStock(Ctx, Shedding::StockOrder::Board, props, moves);
    // Play passes instead when nothing can be drawn; such a write from elsewhere draws nothing.
    if (!deck.empty()) {
        Card* card = deck.front();
        deck.erase(deck.begin());
        moves.emplace_back(card, &hand);
        hand.Cards.push_back(card);
    }
    hand.AddTo(props);
    Ctx.Deck->AddTo(props);
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));
    co_await Shedding::RunMoves(std::move(moves));
}

}  // namespace cardroom::CrazyEights
