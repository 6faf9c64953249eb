#pragma once

#include <sstream>
#include <string>

#include "PlaySession.h"

namespace cardroom::test {

// One run played twice with the same options, each with a trace of its own: a seeded run must replay.
struct TwoRuns {
    sim::PlayResult first, second;
    std::string firstTrace, secondTrace;
};

inline TwoRuns PlayTwice(const sim::PlayGame& game, sim::PlayOptions options) {
    TwoRuns runs;
    std::ostringstream first, second;
    options.Trace = &first;
    runs.first = sim::Play(game, options);
    options.Trace = &second;
    runs.second = sim::Play(game, options);
    runs.firstTrace = first.str();
    runs.secondTrace = second.str();
    return runs;
}

}  // namespace cardroom::test
