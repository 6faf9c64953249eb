/*
 * Lifts a card out of its stack for the length of a drag and settles where it ends up. OnBeginDrag
 * records the parent and sibling index, which OnEndDrag or OnRemoved uses to put the card back.
 * Whichever of those two runs first clears _dragging, and the other then does nothing.
 */
#include "Cards/Draggable.h"

#include "Cards/Card.h"
#include "Cards/CardLayout.h"
#include "Extensions/TransformExtensions.h"
#include "Platform/Elements.h"

namespace cardroom {

Draggable::Draggable(SceneObject& card) : Behaviour(card), _canvasGroup(&card.AddBehaviour<CanvasGroup>()) {}

void Draggable::OnBeginDrag() {
    SceneObject& card = Object();
    // A callback left from an earlier drop would otherwise decide this drag too.
    OnEndDragCb = nullptr;
    _parent = card.Parent();
    _positionInParent = card.SiblingIndex();
    _canvasGroup->SetBlocksRaycasts(false);
    _dragCanvas = TopLevelCanvas(card);
    ReparentKeepingPlace(card, _dragCanvas);
    _dragging = true;
    if (OnDraggingCb) OnDraggingCb(true);
}

void Draggable::OnDrag(Vec2 point) {
    if (!_dragging) return;
    Placement placement = WorldPlacement(Object());
    // Only the position changes; the rest of the world placement is kept.
    placement.Position = point;
    SetWorldPlacement(Object(), placement);
}

void Draggable::OnEndDrag() {
    if (!_dragging) return;
    _dragging = false;
    _canvasGroup->SetBlocksRaycasts(true);
    // The callback may remove this behaviour: nothing of it is used once the callback has run.
    SceneObject& card = Object();
    SceneObject* parent = _parent;
    const int index = _positionInParent;
    const std::function<bool()> callback = OnEndDragCb;
    if (const std::function<void(bool)> dragging = OnDraggingCb) dragging(false);
    // Without a drop there is no callback, which counts as a refusal.
    const bool accepted = callback && callback();
    if (!accepted) PutBack(card, parent, index);
}

void Draggable::OnRemoved() {
    if (!_dragging) return;
    _dragging = false;
    _canvasGroup->SetBlocksRaycasts(true);
    const auto* card = dynamic_cast<const Card*>(&Object());
    // A card that has left the drag canvas, or is in flight on it, belongs to a newer move that
    // putting it back would undo.
    const bool movedSince = Object().Parent() != _dragCanvas || (card && card->InFlight());
    if (!movedSince) PutBack(Object(), _parent, _positionInParent);
}

void Draggable::PutBack(SceneObject& card, SceneObject* parent, int index) {
    card.SetParent(parent);
    // The index counts among the new parent's children, so the parent is set first.
    card.SetSiblingIndex(index);
    TransformExtensions::Reset(card);
}

}  // namespace cardroom
