#pragma once

#include "Platform/PropertyTable.h"

namespace cardroom::CrazyEights {

// The room keys of Crazy Eights and how a new room starts.
struct Props {
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropSeed = "seed";
    static constexpr const char* PropChosenSuit = "chosenSuit";
    static constexpr const char* PropDropCard = "dropCard";

    // "step" 0, "state" Start, "current" 0, Clubs named, the full deck.
    static PropertyTable Get();
    // The initial "Deck": every suit in order, each over this game's ranks in order.
    static StringArray GetSerializedDeck();
};

}  // namespace cardroom::CrazyEights
