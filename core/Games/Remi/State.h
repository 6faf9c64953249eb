#pragma once

#include <string_view>

namespace cardroom::Remi {

// The values of "state". Play, Played and End are declared for the melding part of the game, which has no
// states yet: a room that names them is refused.
enum class State : int {
    Start = 0,
    Shuffle = 1,
    Take = 2,
    Took = 3,
    Play = 4,
    Played = 5,
    End = 6,
};

inline constexpr int StateCount = 7;
// The enumeration name; "?" for a value outside the table.
std::string_view StateName(int value);

}  // namespace cardroom::Remi
