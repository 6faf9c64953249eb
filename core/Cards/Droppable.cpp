#include "Cards/Droppable.h"

#include "Cards/Card.h"
#include "Cards/Draggable.h"

namespace cardroom {

void Droppable::OnDrop(SceneObject& dragged) {
    auto* card = dynamic_cast<Card*>(&dragged);
    auto* draggable = dragged.GetBehaviour<Draggable>();
    if (!card || !draggable || !OnDropCb) return;
    // A copy: the Play state may remove this behaviour before the drag ends.
    draggable->OnEndDragCb = [onDrop = OnDropCb, card] { return onDrop(*card); };
}

}  // namespace cardroom
