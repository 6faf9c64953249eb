/*
 * Turns the object's activity changes into alternating Shown and Hidden calls, with the key polled
 * only between them.
 */
#include "Utils/BackKeyBehaviour.h"

#include "Platform/Frames.h"
#include "Platform/Input.h"
#include "Platform/Scene.h"

namespace cardroom {

BackKeyBehaviour::BackKeyBehaviour(SceneObject& object) : _object(object) {}

BackKeyBehaviour::~BackKeyBehaviour() {
    if (_connection) _object.ActiveInHierarchyChanged.Disconnect(_connection);
}

void BackKeyBehaviour::Attach() {
    _connection = _object.ActiveInHierarchyChanged.Connect([this](bool active) { ActiveChanged(active); });
    if (_object.ActiveInHierarchy()) ActiveChanged(true);
}

void BackKeyBehaviour::ActiveChanged(bool active) {
    // A repeated signal with the same value would otherwise start a second polling task.
    if (active == _shown) return;
    _shown = active;
    if (active) {
        Shown();
        StartTask(WatchBackKey());
    } else {
        StopTasks();
        Hidden();
    }
}

FrameTask BackKeyBehaviour::WatchBackKey() {
    while (true) {
        // Waiting first keeps the press that opened a panel from also closing it in that frame.
        co_await NextFrame();
        if (Input::GetKeyDown(Key::Escape)) BackKeyDown();
    }
}

}  // namespace cardroom
