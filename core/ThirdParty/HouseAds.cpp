/*
 * Serves interstitials from a configured list of pictures. Load settles everything at the request:
 * whether it is filled, with which picture and after what delay. Nothing loads in the background;
 * the interstitial compares the clock with its ready time, and Show passes the picture to the one
 * shared panel.
 */
#include "ThirdParty/HouseAds.h"

#include <algorithm>

#include "Platform/Frames.h"
#include "Platform/Log.h"
#include "ThirdParty/InterstitialPanel.h"

namespace cardroom {

namespace {

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : ",") + word;
    return joined;
}

}  // namespace

class HouseAds::HouseInterstitial final : public Interstitial {
public:
    // `creative` empty: nothing to serve, it never loads.
    HouseInterstitial(HouseAds& network, std::string creative, double loadSeconds)
        : _network(network), _creative(std::move(creative)), _loadedAt(TimeSinceStart() + loadSeconds) {}

    bool IsLoaded() const override {
        return !_destroyed && !_creative.empty() && TimeSinceStart() >= _loadedAt;
    }

    void Show() override {
        if (!IsLoaded()) return;
        _network._panel.Show(_creative, _network._settings.CloseAfterSeconds);
        Log::Info("interstitial shown: " + _creative);
    }

    // The shown layer stays until the player closes it; only this interstitial is spent.
    void Destroy() override { _destroyed = true; }

private:
    // Show reaches the panel and the settings through this reference, so the network must outlive
    // its interstitials.
    HouseAds& _network;
    std::string _creative;
    double _loadedAt;
    bool _destroyed = false;
};

// The seed is read from _settings, as the parameter is already moved from; this needs _settings
// declared before _random.
HouseAds::HouseAds(InterstitialPanel& panel, Settings settings)
    : _panel(panel), _settings(std::move(settings)), _random(_settings.Seed) {}

std::unique_ptr<Interstitial> HouseAds::Load(const std::string& adUnitId,
                                             const std::vector<std::string>& testDevices) {
    _requests.push_back({adUnitId, testDevices});
    Log::Info("interstitial requested: unit " + adUnitId + ", test devices " + Joined(testDevices));
    // Every request draws both numbers, so that one unfilled request does not shift the ones after it.
    const double spread = std::max(0.0, _settings.MaxLoadSeconds - _settings.MinLoadSeconds);
    // With the default bounds a draw of 0.5 gives 1.5 + 2.5 * 0.5 = 2.75 seconds.
    const double loadSeconds = _settings.MinLoadSeconds + spread * _random.NextDouble();
    const bool filled = _random.NextDouble() < _settings.FillRate;
    std::string creative;
    // _next advances only when a picture is served, so unfilled requests skip none; the check for
    // an empty list also keeps the modulo from dividing by zero.
    if (filled && !adUnitId.empty() && !_settings.Creatives.empty())
        creative = _settings.Creatives[_next++ % _settings.Creatives.size()];
    return std::make_unique<HouseInterstitial>(*this, std::move(creative), loadSeconds);
}

}  // namespace cardroom
