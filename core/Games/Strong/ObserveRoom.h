#pragma once

#include <cstdint>

#include "Games/GameName.h"
#include "Games/Strong/Observation.h"
#include "Platform/PropertyTable.h"

namespace cardroom::Strong {

// The view of `seat` of a room of `seats` seats playing `game`: the only place where the strong computer
// player's input meets the room's property table, which holds every hand.
Observation ObserveRoom(const PropertyTable& room, GameName game, std::int32_t seat, std::int32_t seats);

}  // namespace cardroom::Strong
