// The games that `cardroom-sim play` knows: the catalogue's, each with its driver.
#include <algorithm>
#include <vector>

#include "Catalogue/GameCatalogue.h"
#include "Play.h"
#include "UI/SharedDialogs.h"

namespace cardroom::sim {

const PlayGame* SevensPlay();
const PlayGame* TablanetPlay();
const PlayGame* RemiPlay();
const PlayGame* MaumauPlay();
const PlayGame* CrazyEightsPlay();

namespace {

// The driver of each game of the catalogue, from the game's own file beside this one.
struct Driver {
    GameName Game;
    const PlayGame* (*Play)();
};
constexpr Driver Drivers[] = {{GameName::Sdm, SevensPlay},
                              {GameName::Tbl, TablanetPlay},
                              {GameName::Mau, MaumauPlay},
                              {GameName::Cre, CrazyEightsPlay},
                              {GameName::Rem, RemiPlay}};

constexpr const Driver* DriverOf(GameName game) {
    for (const Driver& driver : Drivers)
        if (driver.Game == game) return &driver;
    return nullptr;
}

static_assert(std::ranges::all_of(GameCatalogue, [](const GameEntry& entry) { return DriverOf(entry.Game); }),
              "every game of the catalogue needs a driver in Drivers");
static_assert(std::ranges::all_of(Drivers,
                                  [](const Driver& driver) {
                                      return std::ranges::any_of(GameCatalogue, [&](const GameEntry& entry) {
                                          return entry.Game == driver.Game;
                                      });
                                  }),
              "a driver of a game outside the catalogue");

// The catalogue's controller and room keys, with the driver's human.
PlayGame Compose(const GameEntry& entry, const PlayGame& driver) {
    PlayGame game;
    game.Game = entry.Game;
    game.InitialProperties = entry.InitialProperties;
    game.MakeController = [make = entry.MakeController] {
        // The dialogs a game may show, as the device's scene registers them.
        SharedDialogs::RegisterDefaultTemplates();
        return make();
    };
    game.MakeDriver = driver.MakeDriver;
    return game;
}

}  // namespace

const PlayGame* FindPlayGame(GameName game) {
    static const std::vector<PlayGame> games = [] {
        std::vector<PlayGame> composed;
        for (const GameEntry& entry : GameCatalogue)
            if (const PlayGame* driver = DriverOf(entry.Game)->Play())
                composed.push_back(Compose(entry, *driver));
        return composed;
    }();
    for (const PlayGame& entry : games)
        if (entry.Game == game) return &entry;
    return nullptr;
}

}  // namespace cardroom::sim
