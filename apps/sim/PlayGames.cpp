// The games that `cardroom-sim play` knows.
#include <vector>

#include "Play.h"

namespace cardroom::sim {

const PlayGame* SevensPlay();
const PlayGame* TablanetPlay();
const PlayGame* RemiPlay();
const PlayGame* MaumauPlay();
const PlayGame* CrazyEightsPlay();

namespace {

// One entry per game: its PlayGame, from the game's own file beside this one.
std::vector<const PlayGame*> Games() {
    return {SevensPlay(), TablanetPlay(), RemiPlay(), MaumauPlay(), CrazyEightsPlay()};
}

}  // namespace

const PlayGame* FindPlayGame(GameName game) {
    for (const PlayGame* entry : Games())
        if (entry && entry->Game == game) return entry;
    return nullptr;
}

}  // namespace cardroom::sim
