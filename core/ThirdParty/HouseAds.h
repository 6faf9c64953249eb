#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThirdParty/AdMob.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom {

class InterstitialPanel;

// Our own advertising network: full-screen notices for Cardroom's own games and features, drawn by the app
// from its own pictures. Like an outside network it loads in the background, after a delay on the device's
// clock, and sometimes has nothing to serve: such an interstitial simply never becomes loaded. A shown one
// covers the screen on the interstitial panel until the player closes it.
class HouseAds final : public AdNetwork {
public:
    struct Settings {
        std::vector<std::string> Creatives;  // picture names, served in turn
        double MinLoadSeconds = 1.5;
        double MaxLoadSeconds = 4;
        double FillRate = 0.9;  // the share of requests that load at all
        double CloseAfterSeconds = 5;
        std::int32_t Seed = 0;
    };
    // One request as it reached the network.
    struct Request {
        std::string AdUnitId;
        std::vector<std::string> TestDevices;
    };

    HouseAds(InterstitialPanel& panel, Settings settings);

    // A request for an empty ad unit is one no network fills.
    std::unique_ptr<Interstitial> Load(const std::string& adUnitId,
                                       const std::vector<std::string>& testDevices) override;

    const std::vector<Request>& Requests() const { return _requests; }

private:
    class HouseInterstitial;
    InterstitialPanel& _panel;
    Settings _settings;
    SubtractiveRandom _random;
    std::size_t _next = 0;
    std::vector<Request> _requests;
};

}  // namespace cardroom
