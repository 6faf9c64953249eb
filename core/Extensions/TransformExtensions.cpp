#include "Extensions/TransformExtensions.h"

#include "Cards/CardLayout.h"

namespace cardroom {

void RectTransformExtensions::Reset(SceneObject& rect) {
    if (SceneObject* parent = rect.Parent()) rect.SetSize(WorldPlacement(*parent).Size);
}

void TransformExtensions::Reset(SceneObject& transform) {
    auto t = transform.Transform();
    t.Position = {};
    t.Rotation = 0;
    t.Scale = {1, 1};
    transform.SetTransform(t);
}

}  // namespace cardroom
