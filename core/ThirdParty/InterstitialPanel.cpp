#include "ThirdParty/InterstitialPanel.h"

#include <cmath>

#include "Platform/Frames.h"

namespace cardroom {

InterstitialPanel::InterstitialPanel() : SceneObject("Interstitial") {
    for (SceneObject* part : {static_cast<SceneObject*>(&Creative), static_cast<SceneObject*>(&CloseButton),
                              static_cast<SceneObject*>(&CountdownText)})
        part->SetParent(this);
    CloseButton.OnClick.Connect([this] { Close(); });
    _backKey.CanHide = [this] { return CanClose(); };
    SetActive(false);
}

void InterstitialPanel::Show(std::string creative, double closeAfterSeconds) {
    Creative.SetSprite(std::move(creative));
    CloseButton.SetInteractable(false);
    // Shown again while open (a second game ended under it): the countdown starts over.
    SetActive(false);
    SetActive(true);
    ++_shown;
    StartTask(Countdown(closeAfterSeconds));
}

void InterstitialPanel::Close() {
    if (CanClose()) SetActive(false);
}

FrameTask InterstitialPanel::Countdown(double seconds) {
    // The text counts whole seconds down; a fraction of one goes first.
    int left = static_cast<int>(std::ceil(seconds));
    double wait = seconds - (left - 1);
    for (; left > 0; --left, wait = 1) {
        CountdownText.SetText(std::to_string(left));
        co_await WaitSeconds(wait);
    }
    CountdownText.SetText("");
    CloseButton.SetInteractable(true);
}

}  // namespace cardroom
