#pragma once

#include <string_view>

namespace cardroom::Tablanet {

// The values of "state".
enum class State : int { Start = 0, Shuffle = 1, Deal = 2, Play = 3, Given = 4, Taken = 5, End = 6 };

inline constexpr int StateCount = 7;
std::string_view StateName(State state);

}  // namespace cardroom::Tablanet
