#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Cards/CardId.h"
#include "Platform/PropertyTable.h"
#include "RoomService/RoomServiceListener.h"

namespace cardroom {
class RoomService;
}

namespace cardroom::sim {

// What a game's awards are: the states that end a game and start the next, the points each of the room's
// `seats` should get for the game whose end the room holds, and anything else the start of the next game
// must show (it logs an error line for each fault).
struct ScoreRules {
    int EndState = 0;
    int StartState = 0;
    std::vector<int> (*Awards)(const PropertyTable& room, int seats) = nullptr;
    void (*CheckNextGame)(const PropertyTable& room, const std::vector<int>& awards) = nullptr;
};

// The cards of a stack the room holds.
std::vector<CardId> StackOf(const PropertyTable& room, const char* key);

// Checks on one device that every game's award is what its end gives: when the end state arrives the room
// holds what decides the awards (the piles of the last move); the write that starts the next game carries
// the new totals. A difference is an error line, which fails the run.
class ScoreAudit final : public RoomServiceListener {
public:
    ScoreAudit(RoomService& room, const ScoreRules& rules);
    ~ScoreAudit() override;
    ScoreAudit(const ScoreAudit&) = delete;
    ScoreAudit& operator=(const ScoreAudit&) = delete;

    void OnRoomPropertiesChanged(const PropertyTable& changed) override;

private:
    void Expect(const PropertyTable& room);
    void Check(const PropertyTable& room);

    RoomService& _room;
    const ScoreRules& _rules;
    std::optional<std::vector<int>> _awards;
    std::vector<std::int32_t> _pointsBefore;
};

}  // namespace cardroom::sim
