#include "Utils/ClickOnEscape.h"

#include "Platform/Elements.h"
#include "Platform/Input.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {

ClickOnEscape::ClickOnEscape(SceneObject& screen, Button& button)
    : BackKeyBehaviour(screen), _button(button) {
    Attach();
}

// An open closable panel takes the press, whichever of the two checks the key first in the frame.
void ClickOnEscape::BackKeyDown() {
    if (!HideObjectOnEscape::Stack().empty()) return;
    Input::UseKeyDown(Key::Escape);
    _button.Click();
}

}  // namespace cardroom
