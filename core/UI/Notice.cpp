/*
 * Shows a line of text and starts a frame task that hides it later.
 */
#include "UI/Notice.h"

#include "Platform/Frames.h"

namespace cardroom {

Notice::Notice(std::string name) : Text(std::move(name)) {
    SetActive(false);
}

void Notice::Show(std::string text, double visibleTime) {
    // Ends the earlier countdown, which would otherwise hide the new text too soon.
    StopTasks();
    SetText(std::move(text));
    SetActive(true);
    StartTask(HideLater(*this, visibleTime));
}

void Notice::Hide() {
    StopTasks();
    SetActive(false);
}

// The task holds only a reference, so the object must outlive the wait.
FrameTask HideLater(SceneObject& object, double visibleTime) {
    co_await WaitSeconds(visibleTime);
    object.SetActive(false);
}

}  // namespace cardroom
