#pragma once

namespace cardroom {

// Values travel as their integers.
enum class CardSuit : int { Club = 0, Diamond = 1, Heart = 2, Spade = 3 };

inline constexpr CardSuit AllSuits[] = {CardSuit::Club, CardSuit::Diamond, CardSuit::Heart, CardSuit::Spade};

}  // namespace cardroom
