/*
 * Carries out a drop: the card goes to the board, its effect is applied, and one write announces
 * the next player or the end of the game. The card's movement is awaited last, after the write.
 */
#include "Games/Maumau/States/Dropped.h"

#include "Cards/Card.h"
#include "Core/Player.h"
#include "Platform/Log.h"

namespace cardroom::Maumau {

FrameTask Dropped::Handle() {
    Ctx.CurrentPlayer->ResetColor();
    Ctx.HasTakenCard = false;
    Card* card = Ctx.GetCard(_handCardRef);
    PropertyTable props;
    if (!card || !Shedding::DropOnBoard(Ctx, *card, props)) {
        Log::Error("Dropped: " + _handCardRef + " is not in the hand on turn");
        co_return;
    }
    if (!Ctx.CurrentPlayer->Hand->Cards.empty()) {
        // Effects come before the turn passes on, so a nine already sends it the new way. An eight
        // steps one seat here and one below: with two at the table the same player is on turn
        // again.
        switch (card->Rank()) {
            case CardRank::Nine:
                Ctx.IsClockwise = !Ctx.IsClockwise;
                props.Set(Game::PropClockwise, Ctx.IsClockwise);
                break;
            case CardRank::Eight:
                Ctx.CurrentPlayer = Ctx.NextPlayer();
                break;
            case CardRank::Seven:
                props.Set(Game::PropSevens, ++Ctx.SevensDropped);
                break;
            default:
                break;
        }
        Ctx.CurrentPlayer = Ctx.NextPlayer();
        props.Set(Game::PropCurrent, Ctx.CurrentPlayer->Seat);
        SetState(props, State::Play);
    } else {
        SetState(props, State::End);
    }
    Ctx.TrySetProperties(std::move(props));
    Ctx.HideChosenSuit();
    co_await card->MoveTo(*Ctx.Board);
}

}  // namespace cardroom::Maumau
