#include "Games/Sevens/States/PlayOrSurrend.h"

#include "Cards/Card.h"
#include "Cards/Droppable.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/EnumerableExtensions.h"
#include "Games/Strong/SevensPlayer.h"
#include "Games/Strong/Think.h"
#include "Localization/Translate.h"
#include "Platform/Frames.h"
#include "Utils/GRandom.h"

namespace cardroom::Sevens {

namespace {
// The shortest wait of a human leader who has nothing to continue with, while others watch.
constexpr std::int32_t ShortestSurrenderWait = 2;
}  // namespace

PlayOrSurrend::PlayOrSurrend(Game& game) : Play(game) {}

PlayOrSurrend::~PlayOrSurrend() {
    // Only a turn cut short (its controller deactivated) still has something attached here.
    if (_drop || !_unacceptableCards.empty()) ResetPlayOrSurrend();
}

FrameTask PlayOrSurrend::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    current.ColorAsOnTurn();
    co_await WaitUntil([this] { return Ctx.TurnIsLocalOrQueued(); });
    if (Ctx.HasQueuedStates()) co_return;
    HasPlayed = false;
    const bool canContinue = CanContinue();
    if (canContinue && !current.Bot) {
        AttachInteraction();
        co_await WaitUntil([this] { return HumanTurnOver(); });
        ResetPlayOrSurrend();
        co_return;
    }
    if (canContinue && Ctx.PlaysStrong(current)) {
        auto card = Strong::Think(Strong::ChooseSevens, Ctx.Observe(current));
        co_await WaitSeconds(Ctx.Table().BotTime());
        const auto index = card.get();
        if (index && *index < current.Hand->Cards.size() &&
            Ctx.IsContinuationCard(*current.Hand->Cards[*index]))
            PerformPlay(*current.Hand->Cards[*index]);
        else
            Surrend();
        co_return;
    }
    if (canContinue) {
        co_await WaitSeconds(Ctx.Table().BotTime());
        MakeBotDecision();
        co_return;
    }
    // Nothing to continue with: the leader gives the round up by himself. While others watch, a human
    // leader seems to think it over for a moment, as if he had a choice.
    if (!current.Bot && Ctx.Table().OthersInRoom())
        co_await WaitSeconds(GRandom::Instance().Next(ShortestSurrenderWait, Ctx.TurnTime));
    else
        co_await WaitSeconds(Ctx.Table().BotTime());
    if (Ctx.HasQueuedStates()) co_return;
    Surrend();
}

bool PlayOrSurrend::CanContinue() const {
    for (const Card* card : Ctx.CurrentPlayer->Hand->Cards)
        if (Ctx.IsContinuationCard(*card)) return true;
    return false;
}

// ---- The human leader

void PlayOrSurrend::AttachInteraction() {
    Ctx.AltActionCaption.SetText(Translate::Get(Translation::ActionGiveUp));
    Ctx.AltActionButton.SetActive(true);
    Ctx.AltActionButton.OnClick.Connect([this] {
        ResetPlayOrSurrend();
        Surrend();
    });
    EnumerableExtensions::Split(
        Ctx.CurrentPlayer->Hand->Cards, [this](const Card* card) { return Ctx.IsContinuationCard(*card); },
        _acceptableCards, _unacceptableCards);
    _drop = &Ctx.Board->AddBehaviour<Droppable>();
    _drop->OnDropCb = [this](Card& card) {
        ResetPlayOrSurrend();
        PerformPlay(card);
        return true;
    };
    for (Card* card : _unacceptableCards) card->SetColor(Color::Grey());
    for (Card* card : _acceptableCards) AttachCardAffordances(*card);
    // A leader who lets the time run out gives the round up.
    Ctx.Timer.Set(Ctx.TurnTime, [this] { Ctx.AltActionButton.Click(); });
}

void PlayOrSurrend::ResetPlayOrSurrend() {
    Ctx.Timer.Reset();
    RemoveAffordances();
    for (Card* card : _unacceptableCards) card->SetColor(Color::White());
    _unacceptableCards.clear();
    _acceptableCards.clear();
    Ctx.AltActionButton.SetActive(false);
    Ctx.AltActionButton.OnClick.DisconnectAll();
}

void PlayOrSurrend::Surrend() {
    PropertyTable props;
    SetState(props, State::Surrended);
    SetProps(std::move(props));
}

// ---- The computer leader

void PlayOrSurrend::MakeBotDecision() {
    const std::vector<Card*>& hand = Ctx.CurrentPlayer->Hand->Cards;
    const auto card =
        Rules::BotContinueCard(Ids(hand), Ctx.Board->Cards.front()->Rank(), GRandom::Instance());
    if (card)
        PerformPlay(*hand[*card]);
    else
        Surrend();
}

}  // namespace cardroom::Sevens
