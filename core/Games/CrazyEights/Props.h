#pragma once

#include "Games/SheddingProps.h"

namespace cardroom::CrazyEights {

// The room keys of Crazy Eights and how a new room starts.
struct Props : Shedding::Props {
    static constexpr const char* PropChosenSuit = "chosenSuit";

    // "step" 0, "state" Start, "current" 0, Clubs named, the full deck.
    static PropertyTable Get();
};

}  // namespace cardroom::CrazyEights
