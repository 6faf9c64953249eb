#pragma once

#include <iosfwd>

#include "Localization/Translation.h"

namespace cardroom::sim {

// Prints a `play --trace` file as a transcript a person reads: the game and its seats, then each game's deal,
// one line per move with the cards as rank and suit symbol, and the score. Raises std::runtime_error for a
// trace it cannot read (a line that is not JSON, a first line without the room, a game outside the
// catalogue).
void PrintTranscript(std::istream& trace, std::ostream& out, Language language = Language::English);

}  // namespace cardroom::sim
