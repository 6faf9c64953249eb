#pragma once

#include "Games/SheddingProps.h"

namespace cardroom::Maumau {

// The room keys of Mau-Mau and how a new room starts.
struct Props : Shedding::Props {
    static constexpr const char* PropTaken = "taken";
    static constexpr const char* PropClockwise = "clockwise";
    static constexpr const char* PropSevens = "sevens";
    static constexpr const char* PropChosenSuit = "jackSuit";

    // "step" 0, "state" Start, "current" 0, not taken, clockwise, no sevens, Clubs named, the full deck.
    static PropertyTable Get();
};

}  // namespace cardroom::Maumau
