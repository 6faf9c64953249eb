/*
 * Gives the two teams their piles and keeps the local player's team at the lower position.
 * SetPiles comes first, SetUpTeams then fills TeamsPile, and ActivatePiles and Stacks work from
 * that map until DeactivatePiles empties it. RestorePiles undoes the swap of positions.
 */
#include "Games/TeamGameBase.h"

#include "Cards/CardStack.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "UI/TeamDialog.h"

namespace cardroom {

SceneObject* TeamGameBase::SeatPicker() {
    return TeamDialog::Instance();
}

void TeamGameBase::SetPiles(CardStack& firstPile, CardStack& secondPile) {
    FirstPile = &firstPile;
    SecondPile = &secondPile;
    _lowerPosition = firstPile.Transform().Position;
    _upperPosition = secondPile.Transform().Position;
}

// Puts the first pile at the lower place whatever the local seat, so a swap for an odd seat has to
// come afterwards.
void TeamGameBase::SetPilePositions(Vec2 lower, Vec2 upper) {
    _lowerPosition = lower;
    _upperPosition = upper;
    FirstPile->SetPosition(lower);
    SecondPile->SetPosition(upper);
}

void TeamGameBase::SetUpTeams() {
    TeamsPile.clear();
    for (Player* player : Table().Players()) {
        player->Team = TeamOfSeat(player->Seat);
        player->Pile = player->Team == Team::First ? FirstPile : SecondPile;
        // Team mates write the same entry, so four seats still give two piles.
        TeamsPile[player->Team] = player->Pile;
    }
    const Player* me = Table().Me();
    // Seat 3, for example, plays for Second, so the second pile moves down to it. Without a local
    // player the piles stay put.
    if (me && me->Seat % 2 == 1 && FirstPile && SecondPile) {
        FirstPile->SetPosition(_upperPosition);
        SecondPile->SetPosition(_lowerPosition);
        _changePilesPosition = true;
    }
}

void TeamGameBase::ActivatePiles() {
    for (auto& [team, pile] : TeamsPile) pile->SetActive(true);
}

void TeamGameBase::ReadRoomKeys(const PropertyTable& room) {
    FirstPlayer = SeatInRoom(room, PropFirst);
    LastPlayer = SeatInRoom(room, PropLast);
}

void TeamGameBase::DeactivatePiles() {
    for (auto& [team, pile] : TeamsPile) pile->SetActive(false);
    for (Player* player : Table().Players()) player->Pile = nullptr;
    TeamsPile.clear();
    FirstPlayer = LastPlayer = nullptr;
}

void TeamGameBase::RestorePiles() {
    // The flag limits this to piles that SetUpTeams swapped.
    if (!_changePilesPosition) return;
    FirstPile->SetPosition(_lowerPosition);
    SecondPile->SetPosition(_upperPosition);
    _changePilesPosition = false;
}

std::vector<CardStack*> TeamGameBase::Stacks() const {
    std::vector<CardStack*> stacks = GameBase::Stacks();
    for (const auto& [team, pile] : TeamsPile) stacks.push_back(pile);
    return stacks;
}

}  // namespace cardroom
