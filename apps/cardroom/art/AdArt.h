#pragma once

#include <string>

#include "Catalogue/HouseAdCatalogue.h"

namespace cardroom::art {

// A house interstitial as an SVG document of 1600 × 900 units: a fan of cards on the table's green, the
// headline and the tagline.
std::string Interstitial(const HouseAd& ad);

}  // namespace cardroom::art
