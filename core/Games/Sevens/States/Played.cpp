/*
 * Takes the named card from the hand to the board in the local lists, passes the turn and picks
 * the next state. The hand, the board, the new current seat and that state share one write, and
 * the card moves on screen only afterwards.
 */
#include "Games/Sevens/States/Played.h"

#include <algorithm>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Platform/Log.h"

namespace cardroom::Sevens {

FrameTask Played::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    current.ResetColor();
    auto& hand = current.Hand->Cards;
    Card* card = Ctx.GetCard(_handCardRef);
    auto it = std::find(hand.begin(), hand.end(), card);
    if (!card || it == hand.end()) {
        // Another device's write that this table cannot follow; nothing is written for it.
        Log::Error("Played: " + _handCardRef + " is not in the hand of seat " + std::to_string(current.Seat));
        co_return;
    }
    hand.erase(it);
    PropertyTable props;
    current.Hand->AddTo(props);
    Ctx.Board->Cards.push_back(card);
    Ctx.Board->AddTo(props);

    Ctx.CurrentPlayer = Ctx.Table().Right(current);
    props.Set(Game::PropCurrent, Ctx.CurrentPlayer->Seat);
    State next = State::Play;
    // The new card is already on the board here, so GetRoundWinner counts it; adding it later
    // would judge the round without its last card.
    if (Ctx.CurrentPlayer == Ctx.FirstPlayer)
        next = Ctx.CurrentPlayer->Team == Ctx.GetRoundWinner()->Team ? State::RoundEnd : State::PlayOrSurrend;
    SetState(props, next);
    Ctx.TrySetProperties(std::move(props));

    co_await card->MoveTo(*Ctx.Board);
}

}  // namespace cardroom::Sevens
