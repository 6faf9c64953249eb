#pragma once

#include <string>
#include <vector>

#include "Games/GameName.h"

namespace cardroom {

// One interstitial of our own advertising network: its picture's name, and what the picture says.
struct HouseAd {
    std::string Picture;  // "ad-tbl", "ad-invite"
    std::string Headline;
    std::string Tagline;
    GameName Game = GameName::All;  // the game it shows; All for the invitation
};

// The house network's interstitials: one for every game of the catalogue and one that asks the player to
// invite a friend into their room. The art generator draws them, the app serves them.
const std::vector<HouseAd>& HouseAdCatalogue();

}  // namespace cardroom
