/*
 * Builds the table's scene and turns the room's state number into the object that plays that
 * state. CreateState takes what a state needs, such as the seed or the played cards, from the
 * changed properties it is handed, while the tablas are read from the room's own properties. The
 * states work on this game's stacks and timer through a reference, so the running one has to stop
 * before those members go.
 */
#include "Games/Tablanet/Game.h"

#include <stdexcept>
#include <string>

#include "Games/Tablanet/States/Deal.h"
#include "Games/Tablanet/States/End.h"
#include "Games/Tablanet/States/Given.h"
#include "Games/Tablanet/States/Play.h"
#include "Games/Tablanet/States/Shuffle.h"
#include "Games/Tablanet/States/Start.h"
#include "Games/Tablanet/States/Taken.h"
#include "RoomService/RoomService.h"

namespace cardroom::Tablanet {

Game::Game() : TeamGameBase("Tablanet") {
    for (SceneObject* child : std::initializer_list<SceneObject*>{&DeckStack, &BoardStack, &FirstPileStack,
                                                                  &SecondPileStack, &HandTemplate, &Timer})
        child->SetParent(this);
    FirstPileText.SetParent(&FirstPileStack);
    SecondPileText.SetParent(&SecondPileStack);
    FirstPileStack.Text = &FirstPileText;
    SecondPileStack.Text = &SecondPileText;
    BoardStack.AreCardsShown = true;
    HandTemplate.SetActive(false);
    // The states reach the stacks through these pointers, which refer to members of this same
    // object.
    Deck = &DeckStack;
    Board = &BoardStack;
    SetPiles(FirstPileStack, SecondPileStack);
}

Game::~Game() {
    // The running state refers to the stacks and the timer, which go before the base class stops it.
    StopTasks();
}

std::int32_t Game::TablesOf(Team team) const {
    // A room without the key counts as no tablas.
    return Room().RoomProperties().GetInt(PropTables(team)).value_or(0);
}

std::string_view Game::StateName(std::int32_t value) const {
    // Checked before the cast: 0 to 6 pass, 7 throws.
    if (value < 0 || value >= StateCount)
        throw std::out_of_range("Tablanet has no state " + std::to_string(value));
    return Tablanet::StateName(static_cast<State>(value));
}

std::unique_ptr<GameState> Game::CreateState(std::int32_t value, const PropertyTable& changed) {
    switch (static_cast<State>(value)) {
        case State::Start:
            return std::make_unique<Start>(*this);
        case State::Shuffle:
            return std::make_unique<Shuffle>(*this, changed.GetInt(PropSeed).value_or(0));
        case State::Deal:
            return std::make_unique<Deal>(*this);
        case State::Play:
            return std::make_unique<Play>(*this);
        case State::Given:
            return std::make_unique<Given>(*this, CardRefOf(changed, PropHandCard));
        // The played cards travel in the same change as the state; a missing list becomes an empty
        // one.
        case State::Taken: {
            auto boardCards = changed.GetStringArray(PropBoardCards);
            return std::make_unique<Taken>(*this, CardRefOf(changed, PropHandCard),
                                           boardCards ? *boardCards : StringArray{});
        }
        case State::End:
            return std::make_unique<End>(*this);
    }
    throw std::out_of_range("Tablanet has no state " + std::to_string(value));
}

std::unique_ptr<CardStack> Game::CopyHandTemplate() {
    auto hand = std::make_unique<CardStack>();
    // Only the placement is copied, so the new hand starts without the template's cards.
    hand->SetTransform(HandTemplate.Transform());
    return hand;
}

void Game::HideControls() {
    Timer.Reset();
    // Cleared with the timer, so that HumanTurn() stops offering a turn that is over.
    _humanTurn = nullptr;
}

}  // namespace cardroom::Tablanet
