#pragma once

#include <string_view>

namespace cardroom::Maumau {

// The values of "state", from 0 in this order.
enum class State : int { Start, Shuffle, Play, Dropped, DroppedJack, Passed, Surrended, Taken, End };

inline constexpr int StateCount = static_cast<int>(State::End) + 1;
// The enumeration name; "?" for a value outside the table.
std::string_view StateName(int value);

}  // namespace cardroom::Maumau
