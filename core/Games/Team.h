#pragma once

#include <cstddef>
#include <string_view>

namespace cardroom {

// A seat's team is seat mod 2: seats 0 and 2 play for First, seats 1 and 3 for Second.
enum class Team : int { First = 0, Second = 1 };

inline Team TeamOfSeat(int seat) {
    return seat % 2 == 0 ? Team::First : Team::Second;
}
// The team as an index into arrays kept per team.
inline std::size_t TeamIndexOfSeat(int seat) {
    return static_cast<std::size_t>(TeamOfSeat(seat));
}
inline std::string_view TeamName(Team team) {
    return team == Team::First ? "First" : "Second";
}

}  // namespace cardroom
