#pragma once

#include "Games/CrazyEights/Rules.h"
#include "Games/Maumau/Rules.h"
#include "Games/Strong/Observation.h"

namespace cardroom::Strong {

// Crazy Eights and Mau-Mau at the strong level: every legal move (each acceptable card, a wild card naming
// each suit, and drawing, passing or taking the penalty) is played out to the end of the game in sampled
// deals with the classic policy at every seat; the move that wins most often is kept.
CrazyEights::Move ChooseCrazyEights(const Observation& view);
Maumau::Move ChooseMaumau(const Observation& view);

}  // namespace cardroom::Strong
