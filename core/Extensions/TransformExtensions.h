#pragma once

namespace cardroom {

class SceneObject;

namespace TransformExtensions {
// Local position (0, 0), no rotation, scale (1, 1).
void Reset(SceneObject& transform);
}  // namespace TransformExtensions

}  // namespace cardroom
