#include "Platform/Input.h"

#include <array>
#include <cstdint>

#include "Platform/DeviceContext.h"
#include "Platform/FrameScheduler.h"

namespace cardroom {

namespace {
struct KeyFrames {
    std::array<std::uint64_t, 1> downInFrame{};  // 0: never
};
}  // namespace

namespace Input {

void Press(Key key) {
    auto& device = DeviceContext::Current();
    device.Statics<KeyFrames>().downInFrame[static_cast<std::size_t>(key)] =
        device.Scheduler().FrameCount() + 1;
}

bool GetKeyDown(Key key) {
    auto& device = DeviceContext::Current();
    const auto frame = device.Statics<KeyFrames>().downInFrame[static_cast<std::size_t>(key)];
    return frame != 0 && frame == device.Scheduler().FrameCount();
}

}  // namespace Input

}  // namespace cardroom
