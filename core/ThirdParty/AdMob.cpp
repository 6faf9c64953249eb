/*
 * Keeps an ad network and its settings in the current device's statics, and wraps what the network
 * loads in an Ad that copes with having no interstitial.
 */
#include "ThirdParty/AdMob.h"

#include "Platform/DeviceContext.h"

namespace cardroom {

namespace {
struct AdState {
    std::shared_ptr<AdNetwork> network;
    AdMob::Settings settings;
};
AdState& State() {
    return DeviceContext::Current().Statics<AdState>();
}
}  // namespace

void AdMob::Ad::Show() {
    if (IsLoaded()) _interstitial->Show();
}

void AdMob::Ad::Destroy() {
    // After the reset IsLoaded is false, so a later Show or a second Destroy does nothing.
    if (_interstitial) _interstitial->Destroy();
    _interstitial.reset();
}

std::unique_ptr<AdMob::Ad> AdMob::RequestInterstitial() {
    AdState& state = State();
    // With no network the Ad wraps null and never becomes loaded.
    auto interstitial =
        state.network ? state.network->Load(state.settings.AdUnitId, state.settings.TestDevices) : nullptr;
    return std::make_unique<Ad>(std::move(interstitial));
}

void AdMob::SetNetwork(std::shared_ptr<AdNetwork> network) {
    State().network = std::move(network);
}
void AdMob::SetSettings(Settings settings) {
    State().settings = std::move(settings);
}
const AdMob::Settings& AdMob::GetSettings() {
    return State().settings;
}

}  // namespace cardroom
