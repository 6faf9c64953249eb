/*
 * Runs one turn from the wait for control to the written move. A strong computer player asks
 * Strong::Think, another one uses Rules, and a human gets drag and click handlers under a timer.
 * Drops, clicks and the timeout all lead to the one drop callback, and a chosen card is written
 * through PerformPlay and SetProps. RemoveAffordances runs from the callback, after the human's
 * wait and in the destructor, so it has to tolerate repeated calls.
 */
#include "Games/Sevens/States/Play.h"

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/ActionExtensions.h"
#include "Games/Strong/SevensPlayer.h"
#include "Games/Strong/Think.h"
#include "Platform/Frames.h"

namespace cardroom::Sevens {

namespace {

// Taking the pointer by reference clears the caller's own variable, so a second call finds null
// and does nothing.
template <class T>
void Remove(T*& behaviour) {
    if (behaviour) behaviour->Object().RemoveBehaviour(behaviour);
    behaviour = nullptr;
}

Card* At(const std::vector<Card*>& cards, std::optional<std::size_t> index) {
    return index ? cards[*index] : nullptr;
}

}  // namespace

Play::Play(Game& game) : StateImpl(game) {}

Play::~Play() {
    RemoveAffordances();
}

FrameTask Play::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    current.ColorAsOnTurn();
    co_await WaitUntil([this] { return Ctx.TurnIsLocalOrQueued(); });
    // A state already queued ends this turn without a write from this device.
    if (Ctx.HasQueuedStates()) co_return;
    if (current.Bot && Ctx.PlaysStrong(current)) {
        auto card = Strong::Think(Strong::ChooseSevens, Ctx.Observe(current));
        co_await WaitSeconds(Ctx.Table().BotTime());
        const auto index = card.get();
        // A missing answer, or a position outside the hand, falls back to the choice made by
        // Rules.
        if (index && *index < current.Hand->Cards.size())
            PerformPlay(*current.Hand->Cards[*index]);
        else
            MakeBotMove();
        co_return;
    }
    if (current.Bot) {
        co_await WaitSeconds(Ctx.Table().BotTime());
        MakeBotMove();
        co_return;
    }
    AttachInteraction();
    co_await WaitUntil([this] { return HumanTurnOver(); });
    // After a played card the callback has already done this; the repeat matters when a queued
    // state ended the wait and the timer and handlers are still in place.
    Ctx.Timer.Reset();
    RemoveAffordances();
}

// ---- The human's move

void Play::AttachInteraction() {
    _drop = &Ctx.Board->AddBehaviour<Droppable>();
    _drop->OnDropCb = [this](Card& card) {
        Ctx.Timer.Reset();
        RemoveAffordances();
        PerformPlay(card);
        return true;
    };
    for (Card* card : Ctx.CurrentPlayer->Hand->Cards) AttachCardAffordances(*card);
    // Time running out plays the hand's last card.
    Ctx.Timer.Set(Ctx.TurnTime, [this] {
        // The clicks were added in hand order, so the back one belongs to the last card. With an
        // empty hand the timeout does nothing.
        if (!_clicks.empty()) _clicks.back()->OnPointerClick();
    });
}

void Play::AttachCardAffordances(Card& card) {
    _drags.push_back(&card.AddBehaviour<Draggable>());
    Clickable& click = card.AddBehaviour<Clickable>();
    click.OnClickCb = [this, &card] {
        if (_drop) ActionExtensions::SafeInvoke(_drop->OnDropCb, card);
    };
    _clicks.push_back(&click);
}

void Play::RemoveAffordances() {
    Remove(_drop);
    for (auto* drag : _drags) Remove(drag);
    for (auto* click : _clicks) Remove(click);
    // The loops null only their local copies, so the lists must be cleared or a second call would
    // use pointers to removed behaviours.
    _drags.clear();
    _clicks.clear();
}

// ---- Writing the move

void Play::PerformPlay(const Card& card) {
    PropertyTable props{{Game::PropDropCard, card.Name()}};
    SetState(props, State::Played);
    SetProps(std::move(props));
}

void Play::SetProps(PropertyTable props) {
    if (Ctx.CurrentPlayer->Bot)
        Ctx.TrySetProperties(std::move(props));
    else
        Ctx.SetProperties(std::move(props));
    // Ends the human's wait in HumanTurnOver. It is set whichever way the write went out, without
    // looking at its outcome.
    HasPlayed = true;
}

// ---- The computer's move

void Play::MakeBotMove() {
    const Player& current = *Ctx.CurrentPlayer;
    const std::vector<Card*>& hand = current.Hand->Cards;
    if (hand.empty()) return;
    // The board is tested first because an empty round has no winner to ask for.
    const bool teamHoldsRound = !Ctx.Board->Cards.empty() && Ctx.GetRoundWinner()->Team == current.Team;
    PerformPlay(*hand[Rules::BotPlayCard(Ids(hand), Ids(Ctx.Board->Cards), teamHoldsRound)]);
}

Card* Play::GetBotStartingCard(const std::vector<Card*>& cards) {
    return At(cards, Rules::BotStartingCard(Ids(cards)));
}

Card* Play::GetBotValuableCard(const std::vector<Card*>& cards) {
    return At(cards, Rules::BotValuableCard(Ids(cards)));
}

Card* Play::GetBotCardForWin(const std::vector<Card*>& cards, CardRank firstBoardCardRank) {
    return At(cards, Rules::BotCardForWin(Ids(cards), firstBoardCardRank));
}

}  // namespace cardroom::Sevens
