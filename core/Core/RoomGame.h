#pragma once

#include <memory>
#include <string>

#include "Platform/Scene.h"

namespace cardroom {

class GameRoom;

// What the room screen and its seats know of the game a room plays: a scene object inside its table area,
// active while the game runs, that may bring a dialog for choosing a seat. Every game controller is one.
class RoomGame : public SceneObject {
public:
    using SceneObject::SceneObject;

    // The seat-choice dialog of this game, or none.
    virtual SceneObject* SeatPicker() { return nullptr; }
    // The room this game is played in (its seats, timing and writes); the room controller gives it when it
    // registers the game.
    virtual void SetTable(std::unique_ptr<GameRoom> table) = 0;
};

}  // namespace cardroom
