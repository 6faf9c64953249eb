#pragma once

#include "Platform/PropertyTable.h"

namespace cardroom::Maumau {

// The room keys of Mau-Mau and how a new room starts.
struct Props {
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropSeed = "seed";
    static constexpr const char* PropTaken = "taken";
    static constexpr const char* PropClockwise = "clockwise";
    static constexpr const char* PropSevens = "sevens";
    static constexpr const char* PropChosenSuit = "jackSuit";
    static constexpr const char* PropDropCard = "dropCard";

    // "step" 0, "state" Start, "current" 0, not taken, clockwise, no sevens, Clubs named, the full deck.
    static PropertyTable Get();
    // The initial "Deck": every suit in order, each over this game's ranks in order.
    static StringArray GetSerializedDeck();
};

}  // namespace cardroom::Maumau
