/*
 * Routes pointer gestures to the behaviours on scene objects. BeginDrag searches upward from the
 * object hit, while Drag and EndDrag look only at the object they are given, so the view must pass
 * on the one BeginDrag returned.
 */
#include "Cards/Pointer.h"

#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"

namespace cardroom::Pointer {

namespace {

template <class T>
T* Handler(SceneObject* object) {
    // Being active in the hierarchy covers the parents too, so the walk below need not check them.
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    for (SceneObject* o = object; o; o = o->Parent())
        if (T* handler = o->GetBehaviour<T>()) return handler;
    return nullptr;
}

}  // namespace

void Click(SceneObject& object) {
    if (auto* clickable = Handler<Clickable>(&object)) clickable->OnPointerClick();
}

SceneObject* BeginDrag(SceneObject& object) {
    auto* draggable = Handler<Draggable>(&object);
    if (!draggable) return nullptr;
    draggable->OnBeginDrag();
    return &draggable->Object();
}

void Drag(SceneObject& dragged, Vec2 point) {
    if (auto* draggable = dragged.GetBehaviour<Draggable>()) draggable->OnDrag(point);
}

void EndDrag(SceneObject& dragged, SceneObject* target) {
    auto* draggable = dragged.GetBehaviour<Draggable>();
    // The drag may have ended already, for instance when its behaviour was removed; a drop must
    // then have no effect.
    if (!draggable || !draggable->Dragging()) return;
    // OnDrop sets the callback that OnEndDrag asks, hence this order.
    if (auto* droppable = Handler<Droppable>(target)) droppable->OnDrop(dragged);
    // The drop's handling may have removed the card's affordances: look the drag up again.
    if (auto* stillDraggable = dragged.GetBehaviour<Draggable>()) stillDraggable->OnEndDrag();
}

}  // namespace cardroom::Pointer
