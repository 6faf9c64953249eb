/*
 * Switches overlays on and off by their active flag; showing one also places it among the active
 * canvas's children, if there is a canvas.
 */
#include "UI/Modal.h"

#include "Platform/DeviceContext.h"
#include "Platform/Elements.h"

namespace cardroom {

Modal::Modal(std::string name) : SceneObject(std::move(name)) {
    SetActive(false);
}

void Modal::Show() {
    const Scene& scene = Device().Scene();
    if (Canvas* canvas = scene.FindActiveObjectOfType<Canvas>()) {
        // Both counts are taken before SetParent: a modal new to a canvas with 5 children, 2 of
        // them shown overlays, gets index 3.
        const auto shown = static_cast<int>(scene.FindActiveObjectsOfType<Modal>().size());
        const auto children = static_cast<int>(canvas->Children().size());
        SetParent(canvas);
        SetSiblingIndex(children - shown);
    }
    SetActive(true);
}

void Modal::Hide() {
    SetActive(false);
}

}  // namespace cardroom
