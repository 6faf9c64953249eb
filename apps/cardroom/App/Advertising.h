#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "ThirdParty/AdMob.h"
#include "ThirdParty/HouseAds.h"

class QSettings;

namespace cardroom {

class InterstitialPanel;

// The deployment's advertising and analytics, from the settings file (group "ads", key "analytics/file")
// with the command line's values taking precedence:
//   ads/network            house (our own interstitials, the default) or off (no advertising at all)
//   ads/adUnitId           the interstitial ad unit every request names
//   ads/testDevices        the test-device identifiers every request names, separated by commas
//   ads/minLoadSeconds, ads/maxLoadSeconds, ads/fillRate, ads/closeAfterSeconds   the house network's
//                          loading delay, share of requests it fills, and countdown before closing
//   analytics/file         a file the analytics lines are appended to, besides the log
struct AdvertisingOptions {
    std::optional<QString> network;
    std::optional<QString> adUnitId;
    std::optional<QStringList> testDevices;
    std::optional<QString> analyticsFile;

    // The values of the settings that these options leave open.
    AdvertisingOptions Over(const QSettings& settings) const;
    bool Off() const { return network == QStringLiteral("off"); }
    AdMob::Settings Requests() const;
    static HouseAds::Settings House(const QSettings& settings, std::int32_t seed);
    // Points the current device's analytics at the configured file, if any: before the first screen shows.
    // False, with `error` set, when the file cannot be written.
    bool InstallAnalytics(const QSettings& settings, QString& error) const;
    // Installs the chosen network on the current device (none when off), showing on `panel`; false, with
    // `error` set, for a network that does not exist.
    bool InstallNetwork(const QSettings& settings, InterstitialPanel& panel, std::int32_t seed,
                        QString& error) const;
};

}  // namespace cardroom
