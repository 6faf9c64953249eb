#pragma once

#include <utility>

#include "Platform/FrameScheduler.h"

namespace cardroom {

// The waits of the current device's scheduler, for use inside frame tasks: co_await WaitSeconds(0.6).
FrameScheduler& CurrentScheduler();

inline FrameScheduler::WaitAwaiter WaitSeconds(double seconds) {
    return CurrentScheduler().WaitSeconds(seconds);
}
inline FrameScheduler::WaitAwaiter NextFrame() {
    return CurrentScheduler().NextFrame();
}
inline FrameScheduler::WaitAwaiter EndOfFrame() {
    return CurrentScheduler().EndOfFrame();
}
inline FrameScheduler::WaitAwaiter FixedStep() {
    return CurrentScheduler().FixedStep();
}
template <class Predicate>
auto WaitUntil(Predicate&& predicate) {
    return CurrentScheduler().WaitUntil(std::forward<Predicate>(predicate));
}
// Seconds since the device started, as the log lines show them.
inline double TimeSinceStart() {
    return CurrentScheduler().Time();
}

}  // namespace cardroom
