#pragma once

#include <functional>
#include <vector>

#include "Utils/BackKeyBehaviour.h"

namespace cardroom {

// Makes a panel closable by the back key. While the panel is on screen it is on Stack; one press closes only
// the most recently opened panel (the top of Stack), then runs OnHide. The next press closes the next one.
class HideObjectOnEscape final : public BackKeyBehaviour {
public:
    explicit HideObjectOnEscape(SceneObject& panel);
    ~HideObjectOnEscape() override;

    // Run after the back key closed the panel.
    std::function<void()> OnHide;
    // When set and false, the panel stays on screen and still takes the press, so that nothing under it
    // acts on the key either (a panel that may not be closed yet).
    std::function<bool()> CanHide;

    // The panels that the back key may close now, in the order they opened (the current device's).
    static const std::vector<HideObjectOnEscape*>& Stack();

protected:
    void Shown() override;
    void Hidden() override;
    void BackKeyDown() override;
};

}  // namespace cardroom
