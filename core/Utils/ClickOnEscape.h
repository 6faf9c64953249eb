#pragma once

#include "Utils/BackKeyBehaviour.h"

namespace cardroom {

class Button;

// The back key of a screen whose exit button also answers it: while the screen is on and no closable panel
// is open (HideObjectOnEscape::Stack is empty), a press acts as a click on the button.
class ClickOnEscape final : public BackKeyBehaviour {
public:
    ClickOnEscape(SceneObject& screen, Button& button);

protected:
    void BackKeyDown() override;

private:
    Button& _button;
};

}  // namespace cardroom
