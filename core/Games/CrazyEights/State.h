#pragma once

#include <string_view>

namespace cardroom::CrazyEights {

// The values of "state".
enum class State : int {
    Start = 0,
    Shuffle = 1,
    Play = 2,
    Dropped = 3,
    DroppedEight = 4,
    Passed = 5,
    Taken = 6,
    End = 7,
};

inline constexpr int StateCount = 8;
// The enumeration name; "?" for a value outside the table.
std::string_view StateName(int value);

}  // namespace cardroom::CrazyEights
