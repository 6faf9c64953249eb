#pragma once

#include "Utils/SubtractiveRandom.h"

namespace cardroom {

// The generator for choices that need not agree between devices (bot names, the tilt of a heap, offline
// seating). One per device, made on first use and seeded with the millisecond tick count.
struct GRandom {
    static SubtractiveRandom& Instance();
};

}  // namespace cardroom
