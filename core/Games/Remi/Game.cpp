#include "Games/Remi/Game.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "Core/GameRoom.h"
#include "Games/Remi/States/Shuffle.h"
#include "Games/Remi/States/Start.h"
#include "Games/Remi/States/Take.h"
#include "Games/Remi/States/Took.h"

namespace cardroom::Remi {

Game::Game() : GameBase("Remi") {
    for (SceneObject* child : std::initializer_list<SceneObject*>{&DeckStack, &BoardStack, &HandTemplate,
                                                                  &Timer, &AltActionButton})
        child->SetParent(this);
    BoardStack.AreCardsShown = true;
    HandTemplate.SetActive(false);
    AltActionButton.SetActive(false);
    Deck = &DeckStack;
    Board = &BoardStack;
}

Game::~Game() {
    // The running state refers to the stacks and the timer, which go before the base class stops it.
    StopTasks();
}

Player* Game::NextPlayer() const {
    return Table().Right(*CurrentPlayer);
}

std::string_view Game::StateName(std::int32_t value) const {
    if (value < 0 || value >= StateCount)
        throw std::out_of_range("Remi has no state " + std::to_string(value));
    return Remi::StateName(value);
}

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
        case State::Played:
        case State::End:
            break;
    }
    throw std::out_of_range("Remi does not play the state " + std::string(StateName(value)));
}

std::unique_ptr<CardStack> Game::CopyHandTemplate() {
    auto hand = std::make_unique<CardStack>();
    hand->SetTransform(HandTemplate.Transform());
    return hand;
}

void Game::HideControls() {
    Timer.Reset();
    AltActionButton.OnClick.DisconnectAll();
    AltActionButton.SetActive(false);
    _humanTurn = nullptr;
}

}  // namespace cardroom::Remi
