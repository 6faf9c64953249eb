#include "Utils/QuitOnEscapeOrBack.h"

#include "Platform/Application.h"
#include "Platform/Input.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {

QuitOnEscapeOrBack::QuitOnEscapeOrBack(SceneObject& screen) : BackKeyBehaviour(screen) {
    Attach();
}

// An open closable panel takes the press, whichever of the two checks the key first in the frame.
void QuitOnEscapeOrBack::BackKeyDown() {
    if (!HideObjectOnEscape::Stack().empty()) return;
    Input::UseKeyDown(Key::Escape);
    Application::Quit();
}

}  // namespace cardroom
