#pragma once

#include <string_view>

namespace cardroom::Remi {

// The values of "state". A turn is Take, Took, then the melding phase: Play waits for the player's next
// move, which is a lay-down (LaidDown), a lay-off (LaidOff) or the discard that ends the turn (Played); each
// but the discard leads back to Play. End scores the game and begins the next one.
enum class State : int {
    Start = 0,
    Shuffle = 1,
    Take = 2,
    Took = 3,
    Play = 4,
    Played = 5,
    End = 6,
    LaidDown = 7,
    LaidOff = 8,
};

inline constexpr int StateCount = 9;
// The enumeration name; "?" for a value outside the table.
std::string_view StateName(int value);

}  // namespace cardroom::Remi
