/*
 * Keeps the turn data that Mau-Mau adds to the shedding family (drawn or not, direction, length of
 * the seven chain) and mirrors it in the room keys. The hooks change a field and put the same
 * value into the caller's table, so that it travels with the rest of that write; ReadRoomKeys goes
 * the other way. The state classes are included here and not in the header, because their headers
 * include Game.h themselves.
 */
#include "Games/Maumau/Game.h"

#include "Games/Maumau/States/Dropped.h"
#include "Games/Maumau/States/DroppedJack.h"
#include "Games/Maumau/States/End.h"
#include "Games/Maumau/States/Passed.h"
#include "Games/Maumau/States/Play.h"
#include "Games/Maumau/States/Shuffle.h"
#include "Games/Maumau/States/Start.h"
#include "Games/Maumau/States/Surrended.h"
#include "Games/Maumau/States/Taken.h"
#include "Games/Strong/SheddingPlayers.h"

namespace cardroom::Maumau {

Game::Game() : SheddingGame("Maumau") {}

Move Game::StrongMove(const Strong::Observation& view) {
    return Strong::ChooseMaumau(view);
}

Game::~Game() = default;

Player* Game::NextPlayer() const {
    return IsClockwise ? Table().Right(*CurrentPlayer) : Table().Left(*CurrentPlayer);
}

Turn Game::CurrentTurn() const {
    Turn turn = SheddingGame::CurrentTurn();
    turn.HasTakenCard = HasTakenCard;
    turn.SevensDropped = SevensDropped;
    return turn;
}

// Meant for the moves that drop nothing: Drop and DropJack would come out as Passed.
State Game::StateOf(MoveKind kind) const {
    if (kind == MoveKind::Surrend) return State::Surrended;
    return kind == MoveKind::Take ? State::Taken : State::Passed;
}

bool Game::AnswersAtOnce(const Turn& turn) const {
    return Rules::SevenChainOpen(turn) && !CurrentPlayer->Bot && !Table().OthersInRoom();
}

void Game::OnOpened(PropertyTable& props) {
    const bool seven = !Board->Cards.empty() && Board->Cards.back()->Rank() == CardRank::Seven;
    SevensDropped = seven ? 1 : 0;
    props.Set(PropSevens, SevensDropped);
}

void Game::ApplyEffect(const Card& card, PropertyTable& props) {
    switch (card.Rank()) {
        case CardRank::Nine:
            IsClockwise = !IsClockwise;
            props.Set(PropClockwise, IsClockwise);
            break;
        case CardRank::Eight:
            // One seat on, without writing the current player; the skip is complete once the turn
            // then passes on as after any other card.
            CurrentPlayer = NextPlayer();
            break;
        case CardRank::Seven:
            props.Set(PropSevens, ++SevensDropped);
            break;
        default:
            break;
    }
}

void Game::OnDrawn(PropertyTable& props) {
    HasTakenCard = true;
    props.Set(PropTaken, true);
}

void Game::OnMoveWritten(PropertyTable& props) {
    // The key is written only when a draw had set it, so other moves do not carry it.
    if (!HasTakenCard) return;
    HasTakenCard = false;
    props.Set(PropTaken, false);
}

// The defaults for missing keys are the values Props::Get gives a new room.
void Game::ReadRoomKeys(const PropertyTable& room) {
    SheddingGame::ReadRoomKeys(room);
    HasTakenCard = room.GetBool(PropTaken).value_or(false);
    IsClockwise = room.GetBool(PropClockwise).value_or(true);
    SevensDropped = room.GetInt(PropSevens).value_or(0);
}

std::unique_ptr<GameState> Game::CreateState(std::int32_t value, const PropertyTable& changed) {
    // The list covers the nine values of State; a new value needs its class here as well.
    return Shedding::MakeState<Start, Shuffle, Play, Dropped, DroppedJack, Passed, Surrended, Taken, End>(
        *this, value, changed);
}

}  // namespace cardroom::Maumau
