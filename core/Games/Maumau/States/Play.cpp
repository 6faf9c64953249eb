/*
 * Makes the decision of the player on turn and writes it to the room as the next state. Handle
 * waits until the turn is this device's or another state is queued; Decide sorts the hand into
 * acceptable and unacceptable cards, then moves for a computer or a player without a choice, or
 * offers the cards to the human. Whichever way the move is found, it ends in SetProps, which sets
 * _hasPlayed.
 */
#include "Games/Maumau/States/Play.h"

#include "Cards/Card.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Extensions/EnumerableExtensions.h"
#include "Platform/Frames.h"
#include "RoomService/RoomService.h"

namespace cardroom::Maumau {

FrameTask Play::Handle() {
    Ctx.CurrentPlayer->ColorAsOnTurn();
    co_await WaitUntil([this] { return Ctx.TurnIsLocalOrQueued(); });
    // A queued state means the turn has been decided already, so it wins even where the turn is
    // local.
    if (Ctx.HasQueuedStates()) co_return;
    co_await Decide();
}

FrameTask Play::Decide() {
    // Cleared before anything can be played, since the wait at the end relies on it.
    _hasPlayed = false;
    const Turn turn = Ctx.CurrentTurn();
    EnumerableExtensions::Split(
        Ctx.CurrentPlayer->Hand->Cards,
        [&turn](const Card* card) { return Rules::IsAcceptable(card->Id(), turn); }, _acceptable,
        _unacceptable);
    const bool bot = Ctx.CurrentPlayer->Bot;
    // Tested before the general case below because the waiting time differs: a human alone with
    // computer players gets his penalty without the pause.
    if (Rules::SevenChainOpen(turn) && _acceptable.empty()) {
        // Alone with computer players nobody waits for the human's penalty.
        const bool alone = !bot && RoomService::Of(Ctx.Device()).OtherPlayers().empty();
        if (!alone) co_await WaitSeconds(Rum::BotTime());
        Surrend();
        co_return;
    }
    if (_acceptable.empty()) {
        // The human has no choice: the draw, and then the pass, are made for him.
        co_await WaitSeconds(Rum::BotTime());
        Apply(Rules::DrawAction(turn));
        co_return;
    }
    // Both cases without an acceptable card have returned by now, so the computer has something to
    // drop.
    if (bot) {
        co_await WaitSeconds(Rum::BotTime());
        MakeBotMove(turn);
        co_return;
    }
    // The callbacks write the move and return; the wait below then sees _hasPlayed and the offer
    // is taken back.
    _offer.Make(
        Ctx, _acceptable, _unacceptable,
        {[this, turn] { Apply(Rules::DrawAction(turn)); }, CardRank::Jack, [this](Card& card) { Drop(card); },
         [this](Card& card, CardSuit suit) { DropJack(card, suit); }});
    // Only this device writes this step; a state queued meanwhile would be another device's, and ends the
    // turn rather than leave the table waiting.
    co_await WaitUntil([this] { return _hasPlayed || Ctx.HasQueuedStates(); });
    ResetInteraction();
}

void Play::MakeBotMove(const Turn& turn) {
    std::vector<CardId> hand;
    // The whole hand in its own order, because Apply uses the move's Card as an index into
    // Hand->Cards.
    for (const Card* card : Ctx.CurrentPlayer->Hand->Cards) hand.push_back(card->Id());
    Apply(Rules::BotMove(hand, turn));
}

void Play::Apply(const Move& move) {
    switch (move.Kind) {
        case MoveKind::Drop:
            // The index holds only while the hand is unchanged since the move was chosen.
            Drop(*Ctx.CurrentPlayer->Hand->Cards[move.Card]);
            break;
        case MoveKind::DropJack:
            DropJack(*Ctx.CurrentPlayer->Hand->Cards[move.Card], move.Suit);
            break;
        case MoveKind::Take:
            Take();
            break;
        case MoveKind::Surrend:
            Surrend();
            break;
        case MoveKind::Pass:
            Pass();
            break;
    }
}

void Play::Drop(Card& card) {
    PropertyTable props{{Game::PropDropCard, card.Name()}};
    SetState(props, State::Dropped);
    SetProps(std::move(props));
}

void Play::DropJack(Card& card, CardSuit suit) {
    // Card and suit go out in the same write as the state, so DroppedJack finds both.
    PropertyTable props{{Game::PropDropCard, card.Name()},
                        {Game::PropChosenSuit, static_cast<std::int32_t>(suit)}};
    SetState(props, State::DroppedJack);
    SetProps(std::move(props));
}

void Play::Take() {
    PropertyTable props;
    SetState(props, State::Taken);
    SetProps(std::move(props));
}

void Play::Surrend() {
    PropertyTable props;
    SetState(props, State::Surrended);
    SetProps(std::move(props));
}

void Play::Pass() {
    PropertyTable props;
    SetState(props, State::Passed);
    SetProps(std::move(props));
}

void Play::SetProps(PropertyTable props) {
    // After a draw the flag is cleared in the same write as the move, so the next player does not
    // start with "taken" set and be made to pass without drawing.
    if (Ctx.HasTakenCard) {
        Ctx.HasTakenCard = false;
        props.Set(Game::PropTaken, false);
    }
    if (Ctx.CurrentPlayer->Bot)
        Ctx.TrySetProperties(std::move(props));
    else
        Ctx.SetProperties(std::move(props));
    _hasPlayed = true;
}

void Play::ResetInteraction() {
    _offer.Reset();
}

}  // namespace cardroom::Maumau
