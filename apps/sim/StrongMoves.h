#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/GameBase.h"

namespace cardroom::sim {

// How long each strong move of a simulated human took to choose, in microseconds of wall time, in the order
// made: the benchmark's figures. Process-wide, since the simulator runs one session at a time.
std::vector<std::int64_t>& StrongMoveMicros();

// This device's own seat plays at the strong level (the room's "level", or the level named for its seat).
inline bool OwnSeatPlaysStrong(const GameBase& game) {
    const Player* me = Rum::Me();
    return me && me->Hand && game.Table().LevelOf(*me) == BotLevel::Strong;
}

// The strong player's choice for this device's own seat, on this thread, timed.
template <class Choose>
auto ChooseStrong(const GameBase& game, Choose choose) {
    const auto view = game.Observe(*Rum::Me());
    const auto start = std::chrono::steady_clock::now();
    auto move = choose(view);
    const auto took = std::chrono::steady_clock::now() - start;
    StrongMoveMicros().push_back(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    return move;
}

}  // namespace cardroom::sim
