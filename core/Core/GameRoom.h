#pragma once

#include <vector>

#include "Games/BotLevel.h"
#include "Platform/PropertyTable.h"

namespace cardroom {

class Player;

// What a game's controller and its states need of the room they are played in: its seats, its timing, the
// writes of their states, and the moment between two games. The room controller gives every controller it
// registers one of these, so that no game knows the room screen, its advertisements or its room service.
class GameRoom {
public:
    virtual ~GameRoom() = default;

    // The seats: in claim order while the room fills, by seat number once a game runs.
    virtual const std::vector<Player*>& Players() const = 0;
    // This device's own seat; none until it has one.
    virtual Player* Me() const = 0;
    // The next seat going right (the next seat number), and going left.
    virtual Player* Right(const Player& player) const = 0;
    virtual Player* Left(const Player& player) const = 0;
    // Someone other than this device's player is in the room (computer players are not members).
    virtual bool OthersInRoom() const = 0;

    // The room's speed: 0 normal, 1 fast.
    virtual int Speed() const = 0;
    // Seconds a computer player waits before it moves.
    virtual double BotTime() const = 0;
    // How the computer player in `seat` plays: the room's "level", classic for a room without one.
    virtual BotLevel LevelOf(const Player& /*seat*/) const { return BotLevel::Classic; }

    // Writes `properties` to the room; with `expected` not empty, only if the room still holds it.
    virtual void SetRoomProperties(PropertyTable properties, PropertyTable expected) = 0;
    // A game has ended and its winners have been shown: the room may show an advertisement now.
    virtual void GameEnded() = 0;
};

}  // namespace cardroom
