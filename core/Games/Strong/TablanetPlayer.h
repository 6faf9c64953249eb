#pragma once

#include <cstddef>
#include <vector>

#include "Games/Strong/Observation.h"

namespace cardroom::Strong {

// A Tablanet move by positions in the observed hand and board: a give when Board is empty.
struct TablanetMove {
    std::size_t Hand = 0;
    std::vector<std::size_t> Board;  // in the order the cards go to the pile
    friend bool operator==(const TablanetMove&, const TablanetMove&) = default;
};

// Tablanet at the strong level: every card of the hand, given or taking the best capture it has, is played
// out to the end of the game in sampled deals with the classic policy at every seat; the move with the best
// mean result for its team (wins first, then the margin) is kept. The hand must not be empty.
TablanetMove ChooseTablanet(const Observation& view);

}  // namespace cardroom::Strong
