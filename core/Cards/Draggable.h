#pragma once

#include <functional>

#include "Platform/Behaviour.h"
#include "Platform/Scene.h"

namespace cardroom {

class CanvasGroup;

// A card that can be dragged. While it is dragged, pointer hits pass through it, so that the object below
// the pointer can take the drop; the drop arrives before the drag ends and may set OnEndDragCb. At the end
// a drop the callback accepts leaves the card where the callback's handling put it; anything else puts the
// card back under the parent it had, at the sibling index it had.
class Draggable : public Behaviour {
public:
    explicit Draggable(SceneObject& card);
    // Whether the drop was accepted; set by the Droppable the card is dropped on.
    std::function<bool()> OnEndDragCb;
    // Told when the card is picked up (true) and when it is let go (false), before the drop is settled: the
    // game shows meanwhile what the card could do.
    std::function<void(bool)> OnDraggingCb;

    void OnBeginDrag();
    // Puts the card at the pointer's point in canvas space.
    void OnDrag(Vec2 point);
    void OnEndDrag();
    bool Dragging() const { return _dragging; }

protected:
    // A drag still under way when the behaviour is removed (the turn timed out meanwhile) ends as a refused
    // one, unless a move has taken the card since.
    void OnRemoved() override;

private:
    static void PutBack(SceneObject& card, SceneObject* parent, int index);

    CanvasGroup* _canvasGroup;
    SceneObject* _parent = nullptr;
    int _positionInParent = 0;
    SceneObject* _dragCanvas = nullptr;
    bool _dragging = false;
};

}  // namespace cardroom
