#include "Games/Maumau/States/Taken.h"

#include "Cards/Card.h"
#include "Core/Player.h"

namespace cardroom::Maumau {

FrameTask Taken::Handle() {
    std::vector<Card*>& deck = Ctx.Deck->Cards;
    CardStack& hand = *Ctx.CurrentPlayer->Hand;
    PropertyTable props;
    Shedding::Moves moves;
    // A penalty can leave the stock empty; the board is turned before the draw then, and with nothing under
    // its top card there is nothing to draw.
    if (deck.empty()) Shedding::RefillStock(Ctx, Shedding::StockOrder::ReverseBoard, props, moves);
    if (!deck.empty()) {
        Card* card = deck.front();
        deck.erase(deck.begin());
        moves.emplace_back(card, &hand);
        hand.Cards.push_back(card);
    }
    hand.AddTo(props);
    if (deck.empty()) Shedding::RefillStock(Ctx, Shedding::StockOrder::ReverseBoard, props, moves);
    Ctx.Deck->AddTo(props);
    Ctx.HasTakenCard = true;
    props.Set(Game::PropTaken, true);
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));
    co_await Shedding::RunMoves(std::move(moves));
}

}  // namespace cardroom::Maumau
