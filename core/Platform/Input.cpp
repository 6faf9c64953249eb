/*
 * Tracks key presses by frame number, per device. Press stamps the coming frame, GetKeyDown
 * compares that stamp with the current one, and UseKeyDown stamps the frame as handled, so nothing
 * has to be reset between frames.
 */
#include "Platform/Input.h"

#include <array>
#include <cstdint>

#include "Platform/DeviceContext.h"
#include "Platform/FrameScheduler.h"

namespace cardroom {

namespace {
struct KeyFrames {
    std::array<std::uint64_t, KeyCount> downInFrame{};  // 0: never
    std::array<std::uint64_t, KeyCount> usedInFrame{};
};
}  // namespace

namespace Input {

void Press(Key key) {
    auto& device = DeviceContext::Current();
    // A press reported after frame 41 is stamped 42, the number the next Tick gives its frame.
    device.Statics<KeyFrames>().downInFrame[static_cast<std::size_t>(key)] =
        device.Scheduler().FrameCount() + 1;
}

bool GetKeyDown(Key key) {
    auto& device = DeviceContext::Current();
    const auto& keys = device.Statics<KeyFrames>();
    const auto index = static_cast<std::size_t>(key);
    const auto now = device.Scheduler().FrameCount();
    return keys.downInFrame[index] != 0 && keys.downInFrame[index] == now && keys.usedInFrame[index] != now;
}

void UseKeyDown(Key key) {
    auto& device = DeviceContext::Current();
    device.Statics<KeyFrames>().usedInFrame[static_cast<std::size_t>(key)] = device.Scheduler().FrameCount();
}

}  // namespace Input

}  // namespace cardroom
