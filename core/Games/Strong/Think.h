#pragma once

#include <future>
#include <utility>

#include "Games/Strong/Observation.h"

namespace cardroom::Strong {

// Starts the strong player's search on a thread of its own, so that the frame thread keeps drawing while it
// runs. The search owns its copy of the observation and touches nothing else; its move is collected on the
// frame thread (get()) once the computer player's pause is over, which the search's fixed budget keeps well
// within. A future dropped unread waits for the search to end.
template <class Choose>
auto Think(Choose choose, Observation view) {
    return std::async(std::launch::async, [choose, view = std::move(view)] { return choose(view); });
}

}  // namespace cardroom::Strong
