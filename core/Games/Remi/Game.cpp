/*
 * Sets up Remi's table, turns a state number from the room into the object that plays it, and
 * answers what lies on the table and what each seat has done. CreateState hands a new state its
 * parameters from the changed keys, while ReadRoomKeys fills the per-seat fields from the room's.
 * HasOpened, TakenFromBoard and LastTakenFromBoard read those fields, so their answers are as
 * fresh as the last write to them. Melds lie in a fixed row of stacks handed out from the front,
 * and the meld queries skip the empty ones.
 */
#include "Games/Remi/Game.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Games/Remi/States/End.h"
#include "Games/Remi/States/LaidDown.h"
#include "Games/Remi/States/LaidOff.h"
#include "Games/Remi/States/Play.h"
#include "Games/Remi/States/Played.h"
#include "Games/Remi/States/Shuffle.h"
#include "Games/Remi/States/Start.h"
#include "Games/Remi/States/Take.h"
#include "Games/Remi/States/Took.h"

namespace cardroom::Remi {

Game::Game() : GameBase("Remi") {
    for (SceneObject* child :
         std::initializer_list<SceneObject*>{&DeckStack, &BoardStack, &HandTemplate, &Timer, &AltActionButton,
                                             &LayDownButton, &DiscardButton, &OpeningSum})
        child->SetParent(this);
    BoardStack.AreCardsShown = true;
    HandTemplate.SetActive(false);
    for (SceneObject* control :
         std::initializer_list<SceneObject*>{&AltActionButton, &LayDownButton, &DiscardButton, &OpeningSum})
        control->SetActive(false);
    LayDownLabel.SetParent(&LayDownButton);
    DiscardLabel.SetParent(&DiscardButton);
    // The index goes into the name, "Meld0" up to "Meld16", so the order of this array is the
    // order of the names. The stacks stay inactive until ActivatePiles.
    for (std::size_t i = 0; i < MeldStacks.size(); ++i) {
        CardStack& meld = MeldStacks[i];
        meld.SetName(Props::MeldName(i));
        meld.AreCardsShown = true;
        meld.SetActive(false);
        meld.SetParent(this);
    }
    Deck = &DeckStack;
    Board = &BoardStack;
}

Game::~Game() {
    // The running state refers to the stacks and the timer, which go before the base class stops it.
    StopTasks();
}

void Game::OnActivated() {
    // Set before the base class activates, so that a state begun within that call already finds
    // its melding time.
    MeldTime = MeldSeconds(Table().Speed());
    GameBase::OnActivated();
}

Player* Game::NextPlayer() const {
    return Table().Right(*CurrentPlayer);
}

std::string_view Game::StateName(std::int32_t value) const {
    // The free StateName answers "?" for a number it does not know; this one throws instead.
    if (value < 0 || value >= StateCount)
        throw std::out_of_range("Remi has no state " + std::to_string(value));
    return Remi::StateName(value);
}

// The parameters are read from the same change. An absent one gets a fallback: seed 0, no melds,
// or meld -1, which is no index of a meld.
std::unique_ptr<GameState> Game::CreateState(std::int32_t value, const PropertyTable& changed) {
    switch (static_cast<State>(value)) {
        case State::Start:
            return std::make_unique<Start>(*this);
        case State::Shuffle:
            return std::make_unique<Shuffle>(*this, changed.GetInt(PropSeed).value_or(0));
        case State::Take:
            return std::make_unique<Take>(*this);
        case State::Took:
            return std::make_unique<Took>(*this, CardRefOf(changed, PropTookCard));
        case State::Play:
            return std::make_unique<Play>(*this);
        case State::LaidDown:
            return std::make_unique<LaidDown>(
                *this, changed.GetStringArray(Props::PropMelds).value_or(StringArray{}));
        case State::LaidOff:
            return std::make_unique<LaidOff>(*this, CardRefOf(changed, Props::PropLayOffCard),
                                             changed.GetInt(Props::PropMeld).value_or(-1));
        case State::Played:
            return std::make_unique<Played>(*this, CardRefOf(changed, Props::PropDiscard));
        case State::End:
            return std::make_unique<End>(*this);
    }
    // A number outside the known range already throws inside StateName, while this message is
    // being built.
    throw std::out_of_range("Remi does not play the state " + std::string(StateName(value)));
}

std::unique_ptr<CardStack> Game::CopyHandTemplate() {
    auto hand = std::make_unique<CardStack>();
    hand->SetTransform(HandTemplate.Transform());
    return hand;
}

void Game::HideControls() {
    Timer.Reset();
    for (Button* button : {&AltActionButton, &LayDownButton, &DiscardButton}) {
        // A handler connected for the finished turn would otherwise still fire when a later turn
        // shows the button again.
        button->OnClick.DisconnectAll();
        button->SetActive(false);
    }
    OpeningSum.SetActive(false);
    // These are plain pointers that own nothing; clearing them makes HumanTurn and HumanPlay
    // report none once the controls are gone.
    _humanTurn = nullptr;
    _humanPlay = nullptr;
}

void Game::ActivatePiles() {
    for (CardStack& meld : MeldStacks) meld.SetActive(true);
}

void Game::DeactivatePiles() {
    for (CardStack& meld : MeldStacks) meld.SetActive(false);
}

void Game::ReadRoomKeys(const PropertyTable& room) {
    // An absent key sets its field back to the default, so nothing carries over from what the
    // fields held before.
    for (std::size_t seat = 0; seat < Opened.size(); ++seat) {
        const int s = static_cast<int>(seat);
        Opened[seat] = room.GetBool(Props::PropOpened(s)).value_or(false);
        TookBoard[seat] = room.GetString(Props::PropTookBoard(s)).value_or("");
    }
    Returns = room.GetInt(Props::PropReturns).value_or(0);
    Refills = room.GetInt(Props::PropRefills).value_or(0);
    LastTook = room.GetString(PropTookCard).value_or("");
}

std::vector<CardStack*> Game::Stacks() const {
    std::vector<CardStack*> stacks = GameBase::Stacks();
    for (const CardStack& meld : MeldStacks) stacks.push_back(const_cast<CardStack*>(&meld));
    return stacks;
}

// Array order is the order laid as long as each new meld goes where FreeMeldStack points. Position
// n here is position n in TableMelds.
std::vector<CardStack*> Game::TableMeldStacks() const {
    std::vector<CardStack*> stacks;
    for (const CardStack& meld : MeldStacks)
        if (!meld.Cards.empty()) stacks.push_back(const_cast<CardStack*>(&meld));
    return stacks;
}

std::vector<Meld> Game::TableMelds() const {
    std::vector<Meld> melds;
    // Form sorts a run by rank, so a meld's cards may stand in another order than on their stack.
    for (const CardStack* stack : TableMeldStacks()) {
        std::vector<CardId> ids;
        for (const Card* card : stack->Cards) ids.push_back(card->Id());
        // A stack the room filled with what is no meld still counts as one, so that meld numbers hold.
        melds.push_back(Rules::Form(ids).value_or(Meld{MeldKind::Set, ids, false}));
    }
    return melds;
}

CardStack* Game::FreeMeldStack() {
    for (CardStack& meld : MeldStacks)
        if (meld.Cards.empty()) return &meld;
    return nullptr;
}

bool Game::HasOpened(const Player& player) const {
    const auto seat = static_cast<std::size_t>(player.Seat);
    // The cast makes a negative seat a huge number, which fails the bound check just as a seat too
    // high does.
    return seat < Opened.size() && Opened[seat];
}

// Finds the card by comparing names with the room's reference, and gives none once it has left the
// hand.
Card* Game::TakenFromBoard(const Player& player) const {
    const auto seat = static_cast<std::size_t>(player.Seat);
    if (seat >= TookBoard.size() || TookBoard[seat].empty()) return nullptr;
    for (Card* card : player.Hand->Cards)
        if (card->Name() == TookBoard[seat]) return card;
    return nullptr;
}

// Does not look at the hand, so unlike TakenFromBoard it still names the card after it was played.
std::optional<CardId> Game::LastTakenFromBoard(const Player& player) const {
    const auto seat = static_cast<std::size_t>(player.Seat);
    if (seat >= TookBoard.size()) return std::nullopt;
    return CardReference::TryParse(TookBoard[seat]);
}

}  // namespace cardroom::Remi
