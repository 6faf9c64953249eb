#pragma once

#include <string_view>

namespace cardroom::Sevens {

// The values of "state".
enum class State : int {
    GameStart = 0,
    Shuffle = 1,
    RoundStart = 2,
    Play = 3,
    Played = 4,
    PlayOrSurrend = 5,
    Surrended = 6,
    RoundEnd = 7,
    GameEnd = 8,
};

inline constexpr int StateCount = 9;
// The enumeration name; "?" for a value outside the table.
std::string_view StateName(int value);

}  // namespace cardroom::Sevens
