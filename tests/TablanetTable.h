#pragma once

#include <vector>

#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "GameTable.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/Props.h"

namespace cardroom::test {

// Devices with a room screen and Tablanet around one in-process room service (GameTable).
class TablanetTable : public GameTable<Tablanet::Game> {
public:
    TablanetTable() : GameTable(GameName::Tbl) {}

    // The room's creation properties: Tablanet's initial keys, then `overrides`, with the bot seats taken.
    static PropertyTable RoomProps(std::int32_t seats, const std::vector<int>& botSeats = {},
                                   const PropertyTable& overrides = {}, std::int32_t speed = 0) {
        return GameTable::RoomProps(GameName::Tbl, Tablanet::Props::Get(), seats, botSeats, overrides, speed);
    }
};

}  // namespace cardroom::test
