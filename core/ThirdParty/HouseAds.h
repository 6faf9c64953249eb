#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Elements.h"
#include "ThirdParty/AdMob.h"

namespace cardroom {

// Our own advertising network: full-screen notices for Cardroom's games, drawn by the app from its own
// pictures. An interstitial loads after a short delay on the device's clock, shows on the Interstitial
// panel and closes with its close button.
class HouseAds final : public AdNetwork {
public:
    // The panel the view draws over everything: its Image shows the creative, its Button closes it.
    struct Panel {
        SceneObject* Root = nullptr;
        Image* Creative = nullptr;
        Button* Close = nullptr;
    };

    HouseAds(Panel panel, std::vector<std::string> creatives, double loadSeconds = 1.0);

    std::unique_ptr<Interstitial> Load(const std::string& adUnitId,
                                       const std::vector<std::string>& testDevices) override;

    int Shown() const { return _shown; }

private:
    class HouseInterstitial;
    Panel _panel;
    std::vector<std::string> _creatives;
    double _loadSeconds;
    std::size_t _next = 0;
    int _shown = 0;
};

}  // namespace cardroom
