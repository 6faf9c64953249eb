#include "ThirdParty/HouseAds.h"

#include "Platform/Frames.h"

namespace cardroom {

class HouseAds::HouseInterstitial final : public Interstitial {
public:
    HouseInterstitial(HouseAds& network, std::string creative)
        : _network(network),
          _creative(std::move(creative)),
          _loadedAt(TimeSinceStart() + network._loadSeconds) {}

    bool IsLoaded() const override { return !_destroyed && TimeSinceStart() >= _loadedAt; }

    void Show() override {
        const Panel& panel = _network._panel;
        if (!IsLoaded() || !panel.Root) return;
        if (panel.Creative) panel.Creative->SetSprite(_creative);
        if (panel.Close) {
            panel.Close->OnClick.DisconnectAll();
            panel.Close->OnClick.Connect([root = panel.Root] { root->SetActive(false); });
        }
        panel.Root->SetActive(true);
        ++_network._shown;
    }

    void Destroy() override { _destroyed = true; }

private:
    HouseAds& _network;
    std::string _creative;
    double _loadedAt;
    bool _destroyed = false;
};

HouseAds::HouseAds(Panel panel, std::vector<std::string> creatives, double loadSeconds)
    : _panel(panel), _creatives(std::move(creatives)), _loadSeconds(loadSeconds) {}

std::unique_ptr<Interstitial> HouseAds::Load(const std::string&, const std::vector<std::string>&) {
    if (_creatives.empty()) return nullptr;
    std::string creative = _creatives[_next++ % _creatives.size()];
    return std::make_unique<HouseInterstitial>(*this, std::move(creative));
}

}  // namespace cardroom
