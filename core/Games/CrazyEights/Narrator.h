#pragma once

#include "Games/CrazyEights/Props.h"
#include "Games/CrazyEights/State.h"
#include "Games/SheddingNarrator.h"

namespace cardroom::CrazyEights {

// Crazy Eights as the shedding family tells it: an Eight names a suit, a draw takes one card.
class Narrator : public Shedding::Narrator {
public:
    Narrator()
        : Shedding::Narrator({.Shuffle = static_cast<std::int32_t>(State::Shuffle),
                              .Dropped = static_cast<std::int32_t>(State::Dropped),
                              .DroppedWild = static_cast<std::int32_t>(State::DroppedEight),
                              .Passed = static_cast<std::int32_t>(State::Passed),
                              .Taken = static_cast<std::int32_t>(State::Taken),
                              .ChosenSuit = Props::PropChosenSuit}) {}
};

}  // namespace cardroom::CrazyEights
