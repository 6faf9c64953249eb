/*
 * Keeps the list of move timings that ChooseStrong appends to.
 */
#include "StrongMoves.h"

namespace cardroom::sim {

std::vector<std::int64_t>& StrongMoveMicros() {
    static std::vector<std::int64_t> micros;
    return micros;
}

}  // namespace cardroom::sim
