/*
 * Creates an object from a named template and hands it to the current device's scene.
 */
#include "UI/Dialog.h"

#include "Platform/DeviceContext.h"
#include "Platform/Resources.h"

namespace cardroom::detail {

SceneObject* InstantiateOwned(std::string_view resourceName, bool (*accept)(const SceneObject&)) {
    auto object = Resources::Instantiate(resourceName);
    // Checked before Adopt, so a refused object is never adopted by the scene.
    if (!object || !accept(*object)) return nullptr;
    return &DeviceContext::Current().Scene().Adopt(std::move(object));
}

}  // namespace cardroom::detail
