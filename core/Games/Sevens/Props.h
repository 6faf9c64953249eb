#pragma once

#include "Platform/PropertyTable.h"

namespace cardroom::Sevens {

// The room keys of Sevens and how a new room starts.
struct Props {
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropFirst = "first";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropLast = "last";
    static constexpr const char* PropSeed = "seed";
    static constexpr const char* PropDropCard = "card";

    // "step" 0, "state" GameStart, "first", "current" and "last" 0, and the full deck.
    static PropertyTable Get();
    // The initial "Deck": every suit in order, each over this game's ranks in order.
    static StringArray GetSerializedDeck();
};

}  // namespace cardroom::Sevens
