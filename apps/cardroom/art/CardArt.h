#pragma once

#include <string>

#include "Cards/CardRank.h"
#include "Cards/CardSuit.h"

namespace cardroom::art {

// Card pictures as SVG documents of 250 × 350 units: the face of a card and the common back.
std::string CardFace(CardSuit suit, CardRank rank);
std::string CardBack();
// A suit symbol alone, in its colour on a clear square of 100 × 100 units: the picture of a named suit.
std::string SuitPicture(CardSuit suit);

}  // namespace cardroom::art
