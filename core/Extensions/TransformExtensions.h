#pragma once

namespace cardroom {

class SceneObject;

namespace RectTransformExtensions {
// Makes the object fill its parent: it takes the size its parent is placed with.
void Reset(SceneObject& rect);
}  // namespace RectTransformExtensions

namespace TransformExtensions {
// Local position (0, 0), no rotation, scale (1, 1).
void Reset(SceneObject& transform);
}  // namespace TransformExtensions

}  // namespace cardroom
