#pragma once

#include <cstddef>
#include <optional>

#include "Games/Strong/Observation.h"

namespace cardroom::Strong {

// Sevens at the strong level: for every card it may play (and, as the leader who may continue, for giving
// the round up) it plays the rest of the game out in sampled deals, every seat with the classic policy,
// and keeps the move that wins most often. In the leader's decision none means giving the round up.
std::optional<std::size_t> ChooseSevens(const Observation& view);

}  // namespace cardroom::Strong
