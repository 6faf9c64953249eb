#pragma once

#include <vector>

#include "Games/BotLevel.h"

namespace cardroom {

// Levels this device gives chosen seats whatever the room says: the simulator seats strong and classic
// players against each other this way. Empty on every other device. One per device.
struct SeatLevels {
    std::vector<BotLevel> BySeat;

    static SeatLevels& Current();
};

}  // namespace cardroom
