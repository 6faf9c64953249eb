#pragma once

#include <string>

#include "Platform/FrameTask.h"

namespace cardroom {

// One queued state of a game, as the game loop sees it: built from a change of "state" with the parameters
// read from that change, run once by Loop, then dropped.
class GameState {
public:
    virtual ~GameState() = default;
    // The state's frame task; the loop waits for it to end before it runs the next state.
    virtual FrameTask Handle() = 0;
    // The class name, as the log line of a state's start shows it ("Shuffle").
    std::string ClassName() const;
};

// The base of one game's state classes: each game derives its own StateImpl from StateImpl<Game>, and each of
// its states from that, so that Ctx is that game's controller.
template <class TGame>
class StateImpl : public GameState {
public:
    explicit StateImpl(TGame& ctx) : Ctx(ctx) {}

    TGame& Ctx;
};

}  // namespace cardroom
