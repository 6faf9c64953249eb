#include "Platform/FirstFrameObject.h"

#include "Platform/Frames.h"

namespace cardroom {

FirstFrameObject::FirstFrameObject(std::string name) : SceneObject(std::move(name)) {
    // The task only waits here; Start, a virtual, is first called once the object is fully made.
    StartTask(AwaitFirstFrame());
}

void FirstFrameObject::OnActivated() {
    // Deactivating the object itself stopped the wait (a parent's deactivation does not, and is waited out).
    if (!_started) StartTask(AwaitFirstFrame());
}

FrameTask FirstFrameObject::AwaitFirstFrame() {
    co_await NextFrame();
    co_await WaitUntil([this] { return ActiveInHierarchy(); });
    _started = true;
    Start();
}

}  // namespace cardroom
