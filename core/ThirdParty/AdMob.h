#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cardroom {

// One interstitial of an advertising network, as the network hands it out.
class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// An advertising network: makes an interstitial for an ad unit and starts loading it at once.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::unique_ptr<Interstitial> Load(const std::string& adUnitId,
                                               const std::vector<std::string>& testDevices) = 0;
};

// Interstitial advertisements between games. The ad unit and the test devices are deployment settings; the
// network is whatever the platform provides (the app installs one; without one nothing is ever loaded).
class AdMob {
public:
    struct Settings {
        std::string AdUnitId = "cardroom-interstitial";
        std::vector<std::string> TestDevices = {"SIMULATOR"};
    };

    // One interstitial: the room controller holds at most one at a time.
    class Ad {
    public:
        explicit Ad(std::unique_ptr<Interstitial> interstitial) : _interstitial(std::move(interstitial)) {}
        bool IsLoaded() const { return _interstitial && _interstitial->IsLoaded(); }
        void Show();
        void Destroy();

    private:
        std::unique_ptr<Interstitial> _interstitial;
    };

    // Uses the device's network and settings.
    static std::unique_ptr<Ad> RequestInterstitial();

    static void SetNetwork(std::shared_ptr<AdNetwork> network);
    static void SetSettings(Settings settings);
    static const Settings& GetSettings();
};

}  // namespace cardroom
