#pragma once

#include <string>

#include "Cards/CardRank.h"
#include "Cards/CardSuit.h"

namespace cardroom::art {

// Card pictures as SVG documents of 250 × 350 units: the face of a card and the common back.
std::string CardFace(CardSuit suit, CardRank rank);
std::string CardBack();

}  // namespace cardroom::art
