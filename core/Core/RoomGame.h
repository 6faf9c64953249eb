#pragma once

#include <string>

#include "Platform/Scene.h"

namespace cardroom {

// What the room screen and its seats know of the game a room plays: a scene object inside its table area,
// active while the game runs, that may bring a dialog for choosing a seat. Every game controller is one.
class RoomGame : public SceneObject {
public:
    using SceneObject::SceneObject;

    // The seat-choice dialog of this game, or none.
    virtual SceneObject* SeatPicker() { return nullptr; }
};

}  // namespace cardroom
