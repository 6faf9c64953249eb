#pragma once

namespace cardroom {

// The room's speed and the timings every game reads while the room screen is up. Set when the room screen
// is activated; one per device.
struct RoomTiming {
    int Speed = 0;          // the room's "speed": 0 normal, 1 fast
    double CardTime = 0.6;  // seconds one card flies to its new stack
    double BotTime = 1.5;   // seconds a computer player waits before it moves

    // From the room's "speed" and its number of seats.
    void Set(int speed, int seats) {
        Speed = speed;
        CardTime = speed != 0 ? 0.3 : 0.6;
        BotTime = seats == 2 ? 0.5 : (speed == 1 ? 1.0 : 1.5);
    }

    static RoomTiming& Current();
};

}  // namespace cardroom
