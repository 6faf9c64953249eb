/*
 * Ties Crazy Eights to the shedding family: it turns state numbers into names and state objects
 * and passes the strong player's choice on. A number without a state ends in an out-of-range
 * error.
 */
#include "Games/CrazyEights/Game.h"

#include <stdexcept>
#include <string>

#include "Games/CrazyEights/States/Dropped.h"
#include "Games/CrazyEights/States/DroppedEight.h"
#include "Games/CrazyEights/States/End.h"
#include "Games/CrazyEights/States/Passed.h"
#include "Games/CrazyEights/States/Play.h"
#include "Games/CrazyEights/States/Shuffle.h"
#include "Games/CrazyEights/States/Start.h"
#include "Games/CrazyEights/States/Taken.h"
#include "Games/Strong/SheddingPlayers.h"

namespace cardroom::CrazyEights {

namespace {

[[noreturn]] void NoSuchState(std::int32_t value) {
    throw std::out_of_range("Crazy Eights has no state " + std::to_string(value));
}

}  // namespace

Game::Game() : SheddingGame("CrazyEights") {}

Move Game::StrongMove(const Strong::Observation& view) {
    return Strong::ChooseCrazyEights(view);
}

Game::~Game() = default;

std::string_view Game::StateName(std::int32_t value) const {
    if (value < 0 || value >= StateCount) NoSuchState(value);
    // The qualifier picks the free function; a bare StateName would call this method again without
    // end.
    return CrazyEights::StateName(value);
}

std::unique_ptr<GameState> Game::CreateState(std::int32_t value, const PropertyTable& changed) {
    auto state = Shedding::MakeState<Start, Shuffle, Play, Dropped, DroppedEight, Passed, Taken, End>(
        *this, value, changed);
    // Null means that none of the listed types fits the number; throwing here keeps a null state
    // from reaching the caller.
    if (!state) NoSuchState(value);
    return state;
}

}  // namespace cardroom::CrazyEights
