#pragma once

#include <string>

#include "Games/Team.h"
#include "Platform/PropertyTable.h"

namespace cardroom::Tablanet {

// The room keys of Tablanet and how a new room starts.
struct Props {
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropFirst = "first";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropLast = "last";
    static constexpr const char* PropSeed = "seed";
    static constexpr const char* PropHandCard = "handCard";
    static constexpr const char* PropBoardCards = "boardCards";
    // "tablesFirst" or "tablesSecond": the tablas of that team in the current game.
    static std::string PropTables(Team team);

    // "step" 0, "state" Start, "first", "current" and "last" 0, no tablas, and the full deck.
    static PropertyTable Get();
    // The initial "Deck": every suit in order, each over the thirteen ranks in order.
    static StringArray GetSerializedDeck();
};

}  // namespace cardroom::Tablanet
