/*
 * Carries out a give on each device's own table: the card leaves the hand, joins the board, and
 * the hand, board, next seat and next state go out in one property write. The animation comes
 * after that write, and only then does the turn pass on locally.
 */
#include "Games/Tablanet/States/Given.h"

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Platform/Frames.h"
#include "Platform/Log.h"

namespace cardroom::Tablanet {

FrameTask Given::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    current.ResetColor();
    Card* card = Ctx.GetCard(_handCardRef);
    // TakeOut also does the removal, so a null or foreign card ends the move before anything has
    // changed.
    if (!card || !TakeOut(current.Hand->Cards, card)) {
        Log::Error("Given: " + _handCardRef + " is not in the hand of seat " + std::to_string(current.Seat));
        co_return;
    }
    PropertyTable props;
    current.Hand->AddTo(props);
    Ctx.Board->Cards.push_back(card);
    Ctx.Board->AddTo(props);
    Player* next = Ctx.Table().Right(current);
    props.Set(Game::PropCurrent, next->Seat);
    SetState(props, Successor(*next));
    Ctx.TrySetProperties(std::move(props));

    // The others see the card in the hand it came from before it flies.
    if (!current.Me) {
        card->SetIsShown(true);
        co_await WaitSeconds(Game::ShowMoveTime);
    }
    co_await card->MoveTo(*Ctx.Board);
    Ctx.CurrentPlayer = next;
}

}  // namespace cardroom::Tablanet
