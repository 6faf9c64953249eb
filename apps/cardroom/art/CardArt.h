#pragma once

#include <string>
#include <string_view>

#include "Cards/CardRank.h"
#include "Cards/CardSuit.h"

namespace cardroom::art {

// The inks of the suits: red Hearts and Diamonds beside black Spades and Clubs, or each suit its own colour
// (Diamonds blue, Clubs green), so that no two suits share one.
enum class Palette { TwoColours, FourColours };
std::string_view SuitInk(CardSuit suit, Palette palette);

// Card pictures as SVG documents of 250 × 350 units: the face of a card and the common back.
std::string CardFace(CardSuit suit, CardRank rank, Palette palette = Palette::TwoColours);
std::string CardBack();
// A suit symbol alone, in its colour on a clear square of 100 × 100 units: the picture of a named suit.
std::string SuitPicture(CardSuit suit);
// A suit symbol in its colour, `size` units tall and centred at (x, y), for drawings of other sizes.
std::string SuitMark(CardSuit suit, double x, double y, double size);

}  // namespace cardroom::art
