#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "Games/GameName.h"
#include "Platform/PropertyTable.h"

namespace cardroom {
class GameBase;
class SubtractiveRandom;
}  // namespace cardroom

namespace cardroom::sim {

// How a simulated human plays: `Bot` makes sensible legal moves, `Monkey` random gestures (illegal ones
// included) and lets some turns time out, `Idle` never acts (every turn times out).
enum class DriverKind { Bot, Monkey, Idle };

// Plays one device's human seat the way a person would: through the card affordances, the board selection
// and the dialogs, never by writing the room. Each game brings its own drivers.
class HumanDriver {
public:
    virtual ~HumanDriver() = default;
    // Called after every frame of its device, with that device current.
    virtual void Act() = 0;
};

// What a game gives the simulator to play it.
struct PlayGame {
    GameName Game = GameName::All;
    // The game's own initial room keys ("step", "state", the stacks ...), as the lobby puts them into a new
    // room.
    std::function<PropertyTable()> InitialProperties;
    // The game's controller for the current device, with every scene object it needs; the device's room
    // screen plays it once registered.
    std::function<std::unique_ptr<GameBase>()> MakeController;
    // A driver of the kind for the current device's human seat; `random` is the driver's own generator,
    // seeded from the run's seed, and lives as long as the driver. None: the human never acts.
    std::function<std::unique_ptr<HumanDriver>(DriverKind kind, GameBase& game, SubtractiveRandom& random)>
        MakeDriver;
};

// The games the simulator can play: each game of the catalogue, its room keys and controller from there and
// its driver from PlayGames.cpp; none for a game outside the catalogue.
const PlayGame* FindPlayGame(GameName game);

}  // namespace cardroom::sim
