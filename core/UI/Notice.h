#pragma once

#include <string>

#include "Platform/Elements.h"

namespace cardroom {

// A short line shown for a few seconds, then hidden by itself. It blocks nothing and pauses nothing: the
// player reads it and goes on (a refused move is corrected while the turn's time runs on). A new text
// replaces the one shown and starts its time again.
class Notice : public Text {
public:
    static constexpr double DefaultVisibleTime = 2;

    explicit Notice(std::string name = "Notice");

    void Show(std::string text, double visibleTime = DefaultVisibleTime);
    void Hide();
};

// Hides the object once `visibleTime` seconds have passed: what is shown for a while, run as its own task.
FrameTask HideLater(SceneObject& object, double visibleTime);

}  // namespace cardroom
