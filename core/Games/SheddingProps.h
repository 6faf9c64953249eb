#pragma once

#include "Platform/PropertyTable.h"

namespace cardroom::Shedding {

// The room keys both shedding games use, and what a new room of either holds.
struct Props {
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropSeed = "seed";
    static constexpr const char* PropDropCard = "dropCard";

    // The initial "Deck": every suit in order, each over every rank in order.
    static StringArray GetSerializedDeck();

protected:
    // "step" 0, "state" `start`, "current" 0, Clubs named under `chosenSuit`, the full deck.
    static PropertyTable Initial(int start, const char* chosenSuit);
};

}  // namespace cardroom::Shedding
