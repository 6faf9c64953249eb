#include "Utils/QuitOnEscapeOrBack.h"

#include "Platform/Application.h"
#include "Platform/Input.h"

namespace cardroom {

QuitOnEscapeOrBack::QuitOnEscapeOrBack(SceneObject& screen) : BackKeyBehaviour(screen) {
    Attach();
}

void QuitOnEscapeOrBack::BackKeyDown() {
    Input::UseKeyDown(Key::Escape);
    Application::Quit();
}

}  // namespace cardroom
