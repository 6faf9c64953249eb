#pragma once

#include "Platform/PropertyTable.h"

namespace cardroom::Remi {

// The room keys of Remi and how a new room starts.
struct Props {
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropSeed = "seed";
    // The card the player on turn took, written with Took.
    static constexpr const char* PropTookCard = "dropCard";

    // "step" 0, "state" Start, "current" 0 and the full deck; no seed, board or hands yet.
    static PropertyTable Get();
    // The initial "Deck": every suit in order, each over this game's ranks in order.
    static StringArray GetSerializedDeck();
};

}  // namespace cardroom::Remi
