/*
 * Puts a scene object's transform back to neutral by editing a copy and storing it.
 */
#include "Extensions/TransformExtensions.h"

#include "Platform/Scene.h"

namespace cardroom {

void TransformExtensions::Reset(SceneObject& transform) {
    auto t = transform.Transform();
    t.Position = {};
    t.Rotation = 0;
    t.Scale = {1, 1};
    transform.SetTransform(t);
}

}  // namespace cardroom
