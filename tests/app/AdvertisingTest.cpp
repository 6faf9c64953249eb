// The deployment's advertising settings: the settings file, with the command line taking precedence.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "App/Advertising.h"
#include "App/AppOptions.h"

namespace cardroom {
namespace {

// Checks how advertising options are put together from parsed command line arguments and a
// settings file, and how the house network's timing is read from the same file. Each test gets a
// fresh fixture and so starts with an empty ini file in its own temporary folder. The folder is
// declared before the settings because their path is built from it, and it is destroyed after
// them.
struct AdvertisingTest : ::testing::Test {
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat};

    // The program name goes first, as in a real argument list. A failed parse is recorded as a
    // test failure and yields default options, so the caller never dereferences an empty result.
    static AdvertisingOptions FromCommandLine(const QStringList& arguments) {
        QString error;
        auto options = AppOptions::Parse(QStringList{QStringLiteral("cardroom")} + arguments, error);
        EXPECT_TRUE(options) << error.toStdString();
        return options ? options->advertising : AdvertisingOptions{};
    }
};

TEST_F(AdvertisingTest, TheSettingsFileNamesTheAdUnitAndTestDevicesOfEveryRequestAndTheCommandLineWins) {
    settings.setValue(QStringLiteral("ads/adUnitId"), QStringLiteral("unit-from-file"));
    settings.setValue(QStringLiteral("ads/testDevices"), QStringLiteral("emulator, desk-phone,,"));
    settings.setValue(QStringLiteral("analytics/file"), QStringLiteral("/tmp/a.log"));

    // No arguments are given, so the values come from the file or, like the network, from a
    // default.
    const AdvertisingOptions fromFile = FromCommandLine({}).Over(settings);
    EXPECT_EQ(fromFile.Requests().AdUnitId, "unit-from-file");
    // The list is split at commas, the blank before "desk-phone" is trimmed and the empty entries
    // at the end are dropped.
    EXPECT_EQ(fromFile.Requests().TestDevices, (std::vector<std::string>{"emulator", "desk-phone"}));
    EXPECT_EQ(*fromFile.network, QStringLiteral("house")) << "our own network unless told otherwise";
    EXPECT_EQ(*fromFile.analyticsFile, QStringLiteral("/tmp/a.log"));

    // The ad unit, test devices and analytics file are now set in both places, with different
    // values that show which one won.
    const AdvertisingOptions overridden =
        FromCommandLine({QStringLiteral("--ad-unit"), QStringLiteral("unit-7"),
                         QStringLiteral("--ad-test-devices"), QStringLiteral("sim,lab"),
                         QStringLiteral("--ads"), QStringLiteral("off"), QStringLiteral("--analytics-file"),
                         QStringLiteral("/tmp/b.log")})
            .Over(settings);
    EXPECT_EQ(overridden.Requests().AdUnitId, "unit-7");
    EXPECT_EQ(overridden.Requests().TestDevices, (std::vector<std::string>{"sim", "lab"}));
    EXPECT_TRUE(overridden.Off());
    EXPECT_EQ(*overridden.analyticsFile, QStringLiteral("/tmp/b.log"));
}

TEST_F(AdvertisingTest, TheHouseNetworksTimingComesFromTheSettingsAndUnusableValuesKeepTheDefaults) {
    // Read before any key is written, so these are the built-in values.
    const HouseAds::Settings defaults = AdvertisingOptions::House(settings, 3);
    EXPECT_FALSE(defaults.Creatives.empty());
    EXPECT_GT(defaults.MaxLoadSeconds, defaults.MinLoadSeconds) << "a realistic, varying delay by default";
    EXPECT_LT(defaults.FillRate, 1.0) << "and not every request filled";
    settings.setValue(QStringLiteral("ads/minLoadSeconds"), 3);
    settings.setValue(QStringLiteral("ads/maxLoadSeconds"), 1);  // below the minimum: the minimum
    settings.setValue(QStringLiteral("ads/fillRate"), 7);        // a share: at most everything
    settings.setValue(QStringLiteral("ads/closeAfterSeconds"), QStringLiteral("soon"));
    const HouseAds::Settings set = AdvertisingOptions::House(settings, 3);
    EXPECT_EQ(set.MinLoadSeconds, 3);
    EXPECT_EQ(set.MaxLoadSeconds, 3);
    EXPECT_EQ(set.FillRate, 1);
    // "soon" is not a number, so the default stays.
    EXPECT_EQ(set.CloseAfterSeconds, defaults.CloseAfterSeconds);
}

}  // namespace
}  // namespace cardroom
