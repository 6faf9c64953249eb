#pragma once

#include "Platform/Scene.h"

namespace cardroom {

// The pointer gestures the view reports on table objects. Each goes to the nearest object, from the one
// under the pointer upward through its parents, that is active in the scene and has the behaviour that
// handles it; without one the gesture does nothing.
namespace Pointer {
void Click(SceneObject& object);
// Returns the object whose Draggable took the drag (none when nothing did); the view passes that object
// to Drag and EndDrag.
SceneObject* BeginDrag(SceneObject& object);
// `point` is the pointer's place in canvas space.
void Drag(SceneObject& dragged, Vec2 point);
// The drag ends over `target` (none when the pointer is over nothing). The drop reaches the target's
// Droppable first, then the drag ends on the dragged object: a refused or missing drop puts the card back.
void EndDrag(SceneObject& dragged, SceneObject* target);
}  // namespace Pointer

}  // namespace cardroom
