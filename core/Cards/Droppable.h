#pragma once

#include <functional>

#include "Platform/Behaviour.h"

namespace cardroom {

class Card;

// A stack that takes a dropped card. The drop itself decides nothing: it hands OnDropCb to the card's drag,
// and the card's end of drag asks it whether the card may stay.
class Droppable : public Behaviour {
public:
    using Behaviour::Behaviour;
    std::function<bool(Card&)> OnDropCb;
    // A drag ends over this object: a dragged card with a Draggable gets the end-of-drag callback
    // OnDropCb(card); anything else is ignored.
    void OnDrop(SceneObject& dragged);
};

}  // namespace cardroom
