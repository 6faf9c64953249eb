#pragma once

#include <string_view>

namespace cardroom::Maumau {

// The values of "state".
enum class State : int {
    Start = 0,
    Shuffle = 1,
    Play = 2,
    Dropped = 3,
    DroppedJack = 4,
    Passed = 5,
    Surrended = 6,
    Taken = 7,
    End = 8,
};

inline constexpr int StateCount = 9;
// The enumeration name; "?" for a value outside the table.
std::string_view StateName(int value);

}  // namespace cardroom::Maumau
