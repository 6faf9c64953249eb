#pragma once

#include <map>

#include "Games/GameBase.h"
#include "Games/Team.h"

namespace cardroom {

// The base of the team games (two teams of seats 0 and 2 against 1 and 3, each team with one pile). Each
// device sees its own team's pile at the lower position.
class TeamGameBase : public GameBase {
public:
    using GameBase::GameBase;

    // The team dialog: a joining player picks a side.
    SceneObject* SeatPicker() override;

    std::vector<CardStack*> Stacks() const override;

    std::map<Team, CardStack*> TeamsPile;
    CardStack* FirstPile = nullptr;
    CardStack* SecondPile = nullptr;
    Player* FirstPlayer = nullptr;
    Player* LastPlayer = nullptr;

    // Where the screen puts the two piles while the first team plays from below; a device of the second
    // team sees them swapped. Set by the scene's setup before any game runs.
    void SetPilePositions(Vec2 lower, Vec2 upper);

    static constexpr const char* PropFirst = "first";
    static constexpr const char* PropLast = "last";

protected:
    // The game's two piles; their scene positions are noted now, so they can be swapped and put back.
    void SetPiles(CardStack& firstPile, CardStack& secondPile);

    void SetUpTeams() override;
    void ActivatePiles() override;
    void ReadRoomKeys(const PropertyTable& room) override;
    void DeactivatePiles() override;
    void RestorePiles() override;

private:
    Vec2 _lowerPosition;
    Vec2 _upperPosition;
    bool _changePilesPosition = false;
};

}  // namespace cardroom
