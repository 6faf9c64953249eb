#pragma once

#include <string>

#include "Platform/Elements.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {

// The full-screen layer an interstitial shows on: its picture, and a close button that works only once a
// short countdown has run out. Until then the back key does nothing either (neither closing it nor acting
// on what lies under it); afterwards it closes the layer.
class InterstitialPanel final : public SceneObject {
public:
    InterstitialPanel();

    // Shows the creative (a picture name) above everything; it can be closed after `closeAfterSeconds`.
    void Show(std::string creative, double closeAfterSeconds);
    void Close();
    bool CanClose() const { return CloseButton.Interactable(); }
    // How many interstitials this panel has shown.
    int Shown() const { return _shown; }

    Image Creative{"Creative"};
    Button CloseButton{"CloseButton"};
    // The whole seconds left before the close button works; empty once it does.
    Text CountdownText{"CountdownText"};

private:
    FrameTask Countdown(double seconds);

    HideObjectOnEscape _backKey{*this};
    int _shown = 0;
};

}  // namespace cardroom
