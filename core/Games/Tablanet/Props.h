#pragma once

#include "Platform/PropertyTable.h"

namespace cardroom::Tablanet {

// The room keys of this game and how a new room starts.
struct Props {
    // The initial "Deck": every suit in order, each over this game's ranks in order.
    static StringArray GetSerializedDeck();
};

}  // namespace cardroom::Tablanet
