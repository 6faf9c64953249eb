#include "Games/Maumau/Game.h"

#include "Cards/Card.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/Maumau/States/Dropped.h"
#include "Games/Maumau/States/DroppedJack.h"
#include "Games/Maumau/States/End.h"
#include "Games/Maumau/States/Passed.h"
#include "Games/Maumau/States/Play.h"
#include "Games/Maumau/States/Shuffle.h"
#include "Games/Maumau/States/Start.h"
#include "Games/Maumau/States/Surrended.h"
#include "Games/Maumau/States/Taken.h"
#include "Games/SheddingRules.h"

namespace cardroom::Maumau {

Game::Game() : SheddingGameBase("Maumau") {}

Game::~Game() = default;

Player* Game::NextPlayer() const {
    return IsClockwise ? Rum::Right(*CurrentPlayer) : Rum::Left(*CurrentPlayer);
}

Turn Game::CurrentTurn() const {
    Turn turn;
    if (!Board->Cards.empty()) turn.Top = Board->Cards.back()->Id();
    turn.ChosenSuit = ChosenSuit;
    turn.HasTakenCard = HasTakenCard;
    turn.SevensDropped = SevensDropped;
    turn.CanDraw = Shedding::CanDraw(Deck->Cards.size(), Board->Cards.size());
    return turn;
}

void Game::ReadRoomKeys(const PropertyTable& room) {
    HasTakenCard = room.GetBool(PropTaken).value_or(false);
    IsClockwise = room.GetBool(PropClockwise).value_or(true);
    SevensDropped = room.GetInt(PropSevens).value_or(0);
    ChosenSuit = SuitOf(room, PropChosenSuit);
}

std::unique_ptr<GameState> Game::CreateState(std::int32_t value, const PropertyTable& changed) {
    const auto dropCard = [&changed] { return CardRefOf(changed, PropDropCard); };
    switch (value) {
        case static_cast<int>(State::Start):
            return std::make_unique<Start>(*this);
        case static_cast<int>(State::Shuffle):
            return std::make_unique<Shuffle>(*this, changed.GetInt(PropSeed).value_or(0));
        case static_cast<int>(State::Play):
            return std::make_unique<Play>(*this);
        case static_cast<int>(State::Dropped):
            return std::make_unique<Dropped>(*this, dropCard());
        case static_cast<int>(State::DroppedJack):
            return std::make_unique<DroppedJack>(*this, dropCard(), SuitOf(changed, PropChosenSuit));
        case static_cast<int>(State::Passed):
            return std::make_unique<Passed>(*this);
        case static_cast<int>(State::Surrended):
            return std::make_unique<Surrended>(*this);
        case static_cast<int>(State::Taken):
            return std::make_unique<Taken>(*this);
        case static_cast<int>(State::End):
            return std::make_unique<End>(*this);
        default:
            return nullptr;
    }
}

}  // namespace cardroom::Maumau
