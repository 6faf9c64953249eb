#include "Games/CrazyEights/Game.h"

#include <stdexcept>
#include <string>

#include "Cards/Card.h"
#include "Core/Rum.h"
#include "Games/CrazyEights/States/Dropped.h"
#include "Games/CrazyEights/States/DroppedEight.h"
#include "Games/CrazyEights/States/End.h"
#include "Games/CrazyEights/States/Passed.h"
#include "Games/CrazyEights/States/Play.h"
#include "Games/CrazyEights/States/Shuffle.h"
#include "Games/CrazyEights/States/Start.h"
#include "Games/CrazyEights/States/Taken.h"

namespace cardroom::CrazyEights {

namespace {

[[noreturn]] void NoSuchState(std::int32_t value) {
    throw std::out_of_range("Crazy Eights has no state " + std::to_string(value));
}

}  // namespace

Game::Game() : SheddingGameBase("CrazyEights") {}

Game::~Game() = default;

Player* Game::NextPlayer() const {
    return Rum::Right(*CurrentPlayer);
}

Turn Game::CurrentTurn() const {
    Turn turn;
    if (!Board->Cards.empty()) turn.Top = Board->Cards.back()->Id();
    turn.ChosenSuit = ChosenSuit;
    turn.CanDraw = Shedding::CanDraw(Deck->Cards.size(), Board->Cards.size());
    return turn;
}

std::string_view Game::StateName(std::int32_t value) const {
    if (value < 0 || value >= StateCount) NoSuchState(value);
    return CrazyEights::StateName(value);
}

void Game::ReadRoomKeys(const PropertyTable& room) {
    ChosenSuit = SuitOf(room, PropChosenSuit);
}

std::unique_ptr<GameState> Game::CreateState(std::int32_t value, const PropertyTable& changed) {
    switch (value) {
        case static_cast<int>(State::Start):
            return std::make_unique<Start>(*this);
        case static_cast<int>(State::Shuffle):
            return std::make_unique<Shuffle>(*this, changed.GetInt(PropSeed).value_or(0));
        case static_cast<int>(State::Play):
            return std::make_unique<Play>(*this);
        case static_cast<int>(State::Dropped):
            return std::make_unique<Dropped>(*this, CardRefOf(changed, PropDropCard));
        case static_cast<int>(State::DroppedEight):
            return std::make_unique<DroppedEight>(*this, CardRefOf(changed, PropDropCard),
                                                  SuitOf(changed, PropChosenSuit));
        case static_cast<int>(State::Passed):
            return std::make_unique<Passed>(*this);
        case static_cast<int>(State::Taken):
            return std::make_unique<Taken>(*this);
        case static_cast<int>(State::End):
            return std::make_unique<End>(*this);
        default:
            NoSuchState(value);
    }
}

}  // namespace cardroom::CrazyEights
