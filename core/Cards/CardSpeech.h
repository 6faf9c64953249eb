#pragma once

#include <string>

#include "Localization/Translation.h"

namespace cardroom {

class Card;

// What the screen reader says of a card, in the language: its name when its face is shown ("Queen of
// Hearts"), with ", playable" while a click would play it, and only that it lies face down otherwise, so that
// nobody hears a card his eyes could not see.
std::string SpokenCardName(const Card& card, Language language);

}  // namespace cardroom
