#pragma once

namespace cardroom {

// Values travel as their integers in the room key "game"; the game catalogue says what each one is.
enum class GameName : int { All = -1, Sdm = 0, Tbl = 1, Mau = 2, Cre = 3, Rem = 4 };

}  // namespace cardroom
