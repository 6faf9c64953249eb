/*
 * Settles advertising and analytics settings and applies them. Over fills whatever the command
 * line left open from the settings file, then from built-in defaults, and both Install methods
 * call it before they touch AdMob or Analytics. InstallNetwork then passes the ad unit and test
 * devices to AdMob and builds the house network, whose timings come from the settings file alone.
 */
#include "Advertising.h"

#include <QSettings>
#include <memory>

#include "Catalogue/HouseAdCatalogue.h"
#include "ThirdParty/Analytics.h"

namespace cardroom {

namespace {

// A list setting written as one string ("a,b") or as an ini list.
QStringList ListOf(const QVariant& value) {
    // QSettings reads an unquoted comma in an ini value as a list separator, so the same setting
    // can arrive as either type.
    QStringList words = value.typeId() == QMetaType::QStringList ? value.toStringList()
                                                                 : value.toString().split(QLatin1Char(','));
    QStringList kept;
    for (const QString& word : words)
        if (!word.trimmed().isEmpty()) kept.push_back(word.trimmed());
    return kept;
}

// A missing key, text that is no number and a negative value all give the fallback.
double NumberOr(const QSettings& settings, const char* key, double fallback) {
    bool ok = false;
    const double value = settings.value(QLatin1String(key)).toDouble(&ok);
    return ok && value >= 0 ? value : fallback;
}

}  // namespace

// Every optional of the result holds a value, so callers may dereference them without a check.
AdvertisingOptions AdvertisingOptions::Over(const QSettings& settings) const {
    AdvertisingOptions merged = *this;
    const AdMob::Settings defaults;
    if (!merged.network)
        merged.network = settings.value(QStringLiteral("ads/network"), QStringLiteral("house")).toString();
    if (!merged.adUnitId)
        merged.adUnitId =
            settings.value(QStringLiteral("ads/adUnitId"), QString::fromStdString(defaults.AdUnitId))
                .toString();
    if (!merged.testDevices) {
        QStringList fallback;
        for (const std::string& device : defaults.TestDevices)
            fallback.push_back(QString::fromStdString(device));
        // A key that is present but empty means no test devices; only an absent key brings in the
        // defaults.
        merged.testDevices = settings.contains(QStringLiteral("ads/testDevices"))
                                 ? ListOf(settings.value(QStringLiteral("ads/testDevices")))
                                 : fallback;
    }
    if (!merged.analyticsFile)
        merged.analyticsFile = settings.value(QStringLiteral("analytics/file")).toString();
    return merged;
}

AdMob::Settings AdvertisingOptions::Requests() const {
    AdMob::Settings requests;
    if (adUnitId) requests.AdUnitId = adUnitId->toStdString();
    if (testDevices) {
        // An explicit list replaces the default devices rather than adding to them, even when it
        // is empty.
        requests.TestDevices.clear();
        for (const QString& device : *testDevices) requests.TestDevices.push_back(device.toStdString());
    }
    return requests;
}

HouseAds::Settings AdvertisingOptions::House(const QSettings& settings, std::int32_t seed) {
    HouseAds::Settings house;
    for (const HouseAd& ad : HouseAdCatalogue()) house.Creatives.push_back(ad.Picture);
    house.MinLoadSeconds = NumberOr(settings, "ads/minLoadSeconds", house.MinLoadSeconds);
    // Keeps the range in order: a minimum of 5 with a maximum of 2 gives 5 for both.
    house.MaxLoadSeconds =
        std::max(house.MinLoadSeconds, NumberOr(settings, "ads/maxLoadSeconds", house.MaxLoadSeconds));
    house.FillRate = std::min(1.0, NumberOr(settings, "ads/fillRate", house.FillRate));
    house.CloseAfterSeconds = NumberOr(settings, "ads/closeAfterSeconds", house.CloseAfterSeconds);
    house.Seed = seed;
    return house;
}

bool AdvertisingOptions::InstallAnalytics(const QSettings& settings, QString& error) const {
    const QString file = *Over(settings).analyticsFile;
    if (file.isEmpty() || Analytics::Instance()->SetFile(file.toStdString())) return true;
    error = QStringLiteral("the analytics file cannot be written: ") + file;
    return false;
}

bool AdvertisingOptions::InstallNetwork(const QSettings& settings, InterstitialPanel& panel,
                                        std::int32_t seed, QString& error) const {
    const AdvertisingOptions chosen = Over(settings);
    // An unknown name returns before either AdMob call, so what was installed earlier stays in
    // place.
    if (chosen.network != QStringLiteral("house") && !chosen.Off()) {
        error = QStringLiteral("the advertising network is house or off, not ") + *chosen.network;
        return false;
    }
    AdMob::SetSettings(chosen.Requests());
    AdMob::SetNetwork(chosen.Off() ? nullptr : std::make_shared<HouseAds>(panel, House(settings, seed)));
    return true;
}

}  // namespace cardroom
