/*
 * Audits scores in two steps driven by room changes: the end state stores the expected awards and
 * the points so far, and the next start state compares the points gained with them. The stored
 * awards double as the sign that a check is pending. The object listens to the room from
 * construction to destruction, and keeps references to the room and the rules, so both must
 * outlive it.
 */
#include "ScoreAudit.h"

#include "Core/Player.h"
#include "Games/GameBase.h"
#include "Platform/Log.h"
#include "RoomService/RoomService.h"

namespace cardroom::sim {

ScoreAudit::ScoreAudit(RoomService& room, const ScoreRules& rules) : _room(room), _rules(rules) {
    _room.AddListener(this);
}

ScoreAudit::~ScoreAudit() {
    _room.RemoveListener(this);
}

void ScoreAudit::OnRoomPropertiesChanged(const PropertyTable& changed) {
    // A change that does not carry the state compares unequal to both states and is ignored. A
    // start with no awards pending, such as the first game's, has nothing to compare.
    const auto state = changed.GetInt(GameBase::PropState);
    if (state == _rules.EndState) return Expect(_room.RoomProperties());
    if (state == _rules.StartState && _awards) Check(_room.RoomProperties());
}

// A key the room lacks gives an empty list, just like an empty stack.
std::vector<CardId> StackOf(const PropertyTable& room, const char* key) {
    std::vector<CardId> ids;
    for (const auto& ref : room.GetStringArray(key).value_or(StringArray{}))
        ids.push_back(CardReference::Parse(ref));
    return ids;
}

void ScoreAudit::Expect(const PropertyTable& room) {
    const int seats = _room.CurrentRoom().maxPlayers;
    _awards = _rules.Awards(room, seats);
    _pointsBefore.clear();
    for (int seat = 0; seat < seats; ++seat)
        _pointsBefore.push_back(room.GetInt(Player::PropPoints(seat)).value_or(0));
}

void ScoreAudit::Check(const PropertyTable& room) {
    for (std::size_t seat = 0; seat < _pointsBefore.size(); ++seat) {
        const int s = static_cast<int>(seat);
        // Points are running totals, so the award is the difference: 40 before and 55 now make 15.
        const int award = room.GetInt(Player::PropPoints(s)).value_or(0) - _pointsBefore[seat];
        const int expected = (*_awards)[seat];
        if (award != expected)
            Log::Error("Seat " + std::to_string(s) + " got " + std::to_string(award) +
                       " points for a game whose piles give " + std::to_string(expected));
    }
    if (_rules.CheckNextGame) _rules.CheckNextGame(room, *_awards);
    // Cleared so that a repeated start state is not checked again before another game ends.
    _awards.reset();
}

}  // namespace cardroom::sim
