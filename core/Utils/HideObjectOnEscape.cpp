#include "Utils/HideObjectOnEscape.h"

#include <algorithm>

#include "Platform/DeviceContext.h"
#include "Platform/Input.h"
#include "Platform/Scene.h"

namespace cardroom {

namespace {
struct EscapeStack {
    std::vector<HideObjectOnEscape*> panels;
};
std::vector<HideObjectOnEscape*>& Panels() {
    return DeviceContext::Current().Statics<EscapeStack>().panels;
}
}  // namespace

HideObjectOnEscape::HideObjectOnEscape(SceneObject& panel) : BackKeyBehaviour(panel) {
    Attach();
}

HideObjectOnEscape::~HideObjectOnEscape() {
    Hidden();
}

const std::vector<HideObjectOnEscape*>& HideObjectOnEscape::Stack() {
    return Panels();
}

void HideObjectOnEscape::Shown() {
    Panels().push_back(this);
}

// Removes this panel wherever it stands: a panel closed by its own button while a later one is still open
// must not take that one off the stack in its place.
void HideObjectOnEscape::Hidden() {
    auto& panels = Panels();
    if (auto it = std::find(panels.rbegin(), panels.rend(), this); it != panels.rend())
        panels.erase(std::next(it).base());
}

void HideObjectOnEscape::BackKeyDown() {
    const auto& panels = Panels();
    if (panels.empty() || panels.back() != this) return;
    Input::UseKeyDown(Key::Escape);
    if (CanHide && !CanHide()) return;
    // A copy: closing may run code that replaces OnHide.
    auto onHide = OnHide;
    Object().SetActive(false);
    if (onHide) onHide();
}

}  // namespace cardroom
