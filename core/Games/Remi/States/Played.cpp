#include "Games/Remi/States/Played.h"

#include <algorithm>

#include "Cards/Card.h"
#include "Core/Player.h"
#include "Platform/Log.h"

namespace cardroom::Remi {

FrameTask Played::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    Card* card = InHand(current, _cardRef);
    Card* fromBoard = Ctx.TakenFromBoard(current);
    // While the card taken from the board is in the hand it is the only one that may go.
    if (!card || (fromBoard && fromBoard != card)) {
        Log::Error("Played: " + _cardRef + " is no card of the hand that may be discarded");
        co_return;
    }
    current.ResetColor();

    PropertyTable props;
    std::erase(current.Hand->Cards, card);
    current.Hand->AddTo(props);
    Ctx.Board->Cards.push_back(card);
    Ctx.Board->AddTo(props);
    // A card put back closes the board for the next seat while the deck has a card, and with the deck
    // empty a round of put-backs ends the game (Take).
    const std::int32_t returns = card == fromBoard ? Ctx.Returns + 1 : 0;
    if (returns != Ctx.Returns) {
        Ctx.Returns = returns;
        props.Set(Props::PropReturns, returns);
    }
    if (current.Hand->Cards.empty()) {
        SetState(props, State::End);
    } else {
        Ctx.CurrentPlayer = Ctx.NextPlayer();
        props.Set(Game::PropCurrent, Ctx.CurrentPlayer->Seat);
        SetState(props, State::Take);
    }
    Ctx.TrySetProperties(std::move(props));

    Moves moves{{card, Ctx.Board}};
    co_await RunMoves(std::move(moves));
}

}  // namespace cardroom::Remi
