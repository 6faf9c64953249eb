#include "Games/Remi/States/Take.h"

#include <algorithm>
#include <initializer_list>

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/ActionExtensions.h"
#include "Games/Strong/Think.h"
#include "Platform/Frames.h"

namespace cardroom::Remi {

namespace {

Card* Top(const CardStack& stack) {
    return stack.Cards.empty() ? nullptr : stack.Cards.back();
}

}  // namespace

Take::Take(Game& game) : StateImpl(game) {}

Take::~Take() {
    if (Ctx.HumanTurn() == this) Ctx.SetHumanTurn(nullptr);
    ResetInteraction();
}

FrameTask Take::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    current.ColorAsOnTurn();
    if (NothingToTake()) {
        PropertyTable props;
        SetState(props, State::End);
        Ctx.TrySetProperties(std::move(props));
        co_return;
    }
    co_await WaitUntil([this] { return Ctx.TurnIsLocalOrQueued(); });
    if (Ctx.HasQueuedStates()) co_return;
    if (current.Bot && Ctx.PlaysStrong(current)) {
        auto move = Strong::Think(Strong::ChooseRemi, Ctx.Observe(current));
        co_await WaitSeconds(Game::StrongPause);
        if (Ctx.HasQueuedStates()) co_return;
        TakeCard(*StrongChoice(move.get()));
        co_return;
    }
    if (current.Bot) {
        TakeCard(*BotChoice());
        co_return;
    }
    _hasPlayed = false;
    AttachInteraction();
    Ctx.SetHumanTurn(this);
    // The human's choice is awaited even when a state arrives meanwhile; SetProps keeps it from being
    // written over such a state.
    co_await WaitUntil([this] { return _hasPlayed; });
    Ctx.SetHumanTurn(nullptr);
}

// ---- What can be taken

std::vector<Card*> Take::Offer() const {
    std::vector<Card*> offer;
    if (Card* top = Top(*Ctx.Deck)) offer.push_back(top);
    if (Card* top = Top(*Ctx.Board); top && !BoardClosed()) offer.push_back(top);
    return offer;
}

bool Take::BoardClosed() const {
    // A card just put back stays for a turn: otherwise the seats could take it and put it back in turn for
    // ever while the deck never shrinks.
    return Ctx.Returns > 0 && !Ctx.Deck->Cards.empty();
}

Card* Take::BotChoice() const {
    return Ctx.Deck->Cards.empty() ? Top(*Ctx.Board) : Ctx.Deck->Cards.front();
}

Card* Take::StrongChoice(const Strong::RemiMove& move) const {
    Card* card = move.What == Strong::RemiMove::Kind::TakeBoard ? Top(*Ctx.Board) : Top(*Ctx.Deck);
    const std::vector<Card*> offer = Offer();
    return card && std::find(offer.begin(), offer.end(), card) != offer.end() ? card : BotChoice();
}

Card* Take::DefaultChoice() const {
    Card* top = Top(*Ctx.Deck);
    return top ? top : Top(*Ctx.Board);
}

// ---- The human's choice

void Take::AttachInteraction() {
    _offered = Offer();
    // No hand card can be played before a card is taken: the whole hand is dimmed meanwhile.
    _greyed = Ctx.CurrentPlayer->Hand->Cards;
    for (Card* card : _greyed) card->SetColor(Color::Grey());
    _drop = &Ctx.CurrentPlayer->Hand->AddBehaviour<Droppable>();
    _drop->OnDropCb = [this](Card& card) { return Accept(card); };
    for (Card* card : _offered) {
        _drags.push_back(&card->AddBehaviour<Draggable>());
        Clickable& click = card->AddBehaviour<Clickable>();
        click.OnClickCb = [this, card] { Choose(card); };
        _clicks.push_back(&click);
    }
    Card* fallback = DefaultChoice();
    // The button takes the top of the deck, so it is there only while the deck has one.
    if (fallback == Top(*Ctx.Deck)) {
        Ctx.AltActionButton.SetActive(true);
        Ctx.AltActionButton.OnClick.Connect([this, fallback] { Choose(fallback); });
    }
    Ctx.Timer.Set(Ctx.TurnTime, [this, fallback] { Choose(fallback); });
}

void Take::Choose(Card* card) {
    if (_drop && card) ActionExtensions::SafeInvoke(_drop->OnDropCb, *card);
}

bool Take::Accept(Card& card) {
    if (std::find(_offered.begin(), _offered.end(), &card) == _offered.end()) return false;
    ResetInteraction();
    TakeCard(card);
    return true;
}

void Take::ResetInteraction() {
    Ctx.Timer.Reset();
    Remove(_drop);
    for (auto* drag : _drags) Remove(drag);
    for (auto* click : _clicks) Remove(click);
    _drags.clear();
    _clicks.clear();
    for (Card* card : _greyed) card->SetColor(Color::White());
    _greyed.clear();
    _offered.clear();
    Ctx.AltActionButton.OnClick.DisconnectAll();
    Ctx.AltActionButton.SetActive(false);
}

// ---- Writing the move

void Take::TakeCard(Card& card) {
    PropertyTable props{{Game::PropTookCard, card.Name()}};
    SetState(props, State::Took);
    SetProps(std::move(props));
}

void Take::SetProps(PropertyTable props) {
    WriteMove(std::move(props));
    _hasPlayed = true;
}

// ---- The end of a game that cannot go on

bool Take::NothingToTake() const {
    if (Offer().empty() || Ctx.Refills > Game::MaxRefills) return true;
    // With the deck empty the board's top card is all there is; once every seat in a row has put it back,
    // nobody can use what is left.
    return Ctx.Deck->Cards.empty() && Ctx.Returns >= static_cast<std::int32_t>(Ctx.Table().Players().size());
}

}  // namespace cardroom::Remi
