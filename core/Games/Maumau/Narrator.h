#pragma once

#include "Games/Maumau/Props.h"
#include "Games/Maumau/State.h"
#include "Games/SheddingNarrator.h"

namespace cardroom::Maumau {

// Mau-Mau as the shedding family tells it: a Jack names a suit, a player who cannot answer a chain of Sevens
// draws its penalty.
class Narrator : public Shedding::Narrator {
public:
    Narrator()
        : Shedding::Narrator({.Shuffle = static_cast<std::int32_t>(State::Shuffle),
                              .Dropped = static_cast<std::int32_t>(State::Dropped),
                              .DroppedWild = static_cast<std::int32_t>(State::DroppedJack),
                              .Passed = static_cast<std::int32_t>(State::Passed),
                              .Taken = static_cast<std::int32_t>(State::Taken),
                              .Penalty = static_cast<std::int32_t>(State::Surrended),
                              .ChosenSuit = Props::PropChosenSuit}) {}
};

}  // namespace cardroom::Maumau
