/*
 * Pays the penalty of a seven chain in one write, closes the chain and returns to Play with the
 * same player on turn.
 */
#include "Games/Maumau/States/Surrended.h"

#include <algorithm>

namespace cardroom::Maumau {

FrameTask Surrended::Handle() {
    Ctx.OpenPlay.HeldNone(Ctx.CurrentPlayer->Seat, Shedding::AcceptableNow(Ctx));
    std::vector<Card*>& deck = Ctx.Deck->Cards;
    CardStack& hand = *Ctx.CurrentPlayer->Hand;
    PropertyTable props;
    Shedding::Moves moves;
    const std::size_t penalty = Rules::PenaltyCards(Ctx.SevensDropped, deck.size(), Ctx.Board->Cards.size());
    // Equality refills too, so that the draw need not empty the stock: with 3 sevens, 6 cards in
    // stock and 5 on the board, 4 join the stock and 4 remain after the draw.
    if (2 * static_cast<std::size_t>(std::max(Ctx.SevensDropped, 0)) >= deck.size())
        Shedding::RefillStock(Ctx, Shedding::StockOrder::ReverseBoard, props, moves);
    Ctx.OpenPlay.Drew(Ctx.CurrentPlayer->Seat, penalty, deck.size(), true);
    for (std::size_t i = 0; i < penalty; ++i) {
        Card* card = deck.back();
        deck.pop_back();
        hand.Cards.push_back(card);
        moves.emplace_back(card, &hand);
    }
    Ctx.Deck->AddTo(props);
    hand.AddTo(props);
    // Marks the turn as drawn, so if nothing fits afterwards Play passes instead of drawing again.
    Ctx.OnDrawn(props);
    Ctx.SevensDropped = 0;
    props.Set(Game::PropSevens, 0);
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));
    co_await Shedding::RunMoves(std::move(moves));
}

}  // namespace cardroom::Maumau
