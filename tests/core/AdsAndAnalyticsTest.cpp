/*
 * Checks the analytics log and the interstitial ads on a test device whose time the tests move on
 * with RunFor. The analytics tests compare log lines and file contents exactly. The ad tests share
 * a fixture that installs a house network drawing on one panel: a request starts a load, passing
 * time finishes it, Show puts a creative on the panel, and the close button or the back key takes
 * it away once a countdown has ended. The network and the settings are set through static AdMob
 * calls, so a test that needs others replaces them before it makes its request.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Platform/Frames.h"
#include "Platform/Input.h"
#include "TestDevice.h"
#include "ThirdParty/AdMob.h"
#include "ThirdParty/Analytics.h"
#include "ThirdParty/HouseAds.h"
#include "ThirdParty/InterstitialPanel.h"

namespace cardroom {
namespace {

TEST(Analytics, WritesEventsAndScreensAsLogLines) {
    test::TestDevice device;
    LogCapture log;
    Analytics* analytics = Analytics::Instance();
    // Drops whatever was logged up to here, because the comparison below is exact and must see the
    // two calls under test alone.
    log.Clear();
    analytics->LogEvent("Room", "TblGame", "Bots4", 3);
    analytics->LogScreen("Lobby");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"event Room|TblGame|Bots4 - 3", "screen Lobby"}));
}

TEST(Analytics, AlsoAppendsItsLinesToTheFileItIsGiven) {
    test::TestDevice device;
    LogCapture log;
    // The process id in the name keeps test runs at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()));
    // Lines are appended, so a file left by an earlier run with the same process id would put
    // extra lines in front of the expected two.
    std::filesystem::remove(path);
    Analytics* analytics = Analytics::Instance();
    analytics->LogScreen("Lobby");  // before a file is named: only the log has it
    ASSERT_TRUE(analytics->SetFile(path.string()));
    analytics->LogScreen("Room");
    analytics->LogEvent("Room", "MauGame", "Fast", 1);
    EXPECT_TRUE(log.Contains("screen Room"));
    // The file is read while the analytics object still has it set, so a line must have reached it
    // by the time the logging call returns.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"screen Room", "event Room|MauGame|Fast - 1"}));
    // The path is a plain file here, so no folder can exist below it; SetFile reports the failure
    // by its result and does not throw.
    EXPECT_FALSE(analytics->SetFile((path / "no-such-folder" / "file").string()));
    std::filesystem::remove(path);
}

// The members are built in the order they stand in: the device first, then the panel, then the
// network, which is given the panel. A network made by a test itself draws on this same panel.
struct AdFixture : ::testing::Test {
    test::TestDevice device;
    InterstitialPanel panel;
    // Equal bounds leave the load delay no room to vary, so a test can count on an ad still
    // loading after 1.9 seconds and loaded after 2.1. A fill rate of 1 lets every request with an
    // ad unit be filled.
    static HouseAds::Settings FixedDelay() {
        HouseAds::Settings settings;
        settings.Creatives = {"ad-sevens", "ad-invite"};
        settings.MinLoadSeconds = settings.MaxLoadSeconds = 2;
        settings.FillRate = 1;
        settings.CloseAfterSeconds = 2.5;
        return settings;
    }
    std::shared_ptr<HouseAds> network = std::make_shared<HouseAds>(panel, FixedDelay());
    void SetUp() override {
        AdMob::SetNetwork(network);
        AdMob::SetSettings({"unit-7", {"SIMULATOR", "dev-phone"}});
    }
    // The press is followed by 0.05 seconds of frames, so the tasks that poll the keys have run
    // before the caller checks anything.
    void BackKey() {
        Input::Press(Key::Escape);
        device.context.RunFor(0.05);
    }
};

TEST_F(AdFixture, AnInterstitialLoadsInTheBackgroundAndIsShownOnlyOnceItHasLoaded) {
    auto ad = AdMob::RequestInterstitial();
    ad->Show();
    EXPECT_FALSE(panel.ActiveSelf()) << "still loading";
    // 1.9 and then 0.2 seconds fall on either side of the fixed delay of 2.
    device.context.RunFor(1.9);
    EXPECT_FALSE(ad->IsLoaded());
    device.context.RunFor(0.2);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ad->Destroy();
    EXPECT_TRUE(panel.ActiveSelf()) << "destroying the spent interstitial leaves the layer to the player";
    EXPECT_EQ(panel.Creative.Sprite(), "ad-sevens");
    EXPECT_FALSE(ad->IsLoaded());
    // The ad has been shown and destroyed, so this Show does nothing and the panel's count stays
    // at 1.
    ad->Show();
    EXPECT_EQ(panel.Shown(), 1);
}

TEST_F(AdFixture, TheLayerClosesByItsButtonOrTheBackKeyOnlyAfterTheCountdownAndKeepsThePressFromWhatIsUnder) {
    auto ad = AdMob::RequestInterstitial();
    // Long enough for the load of 2 seconds; the countdown starts at Show, not at the request.
    device.context.RunFor(2.5);
    ad->Show();
    // The seconds left are rounded up: 2.5 reads "3", and 0.6 seconds later 1.9 reads "2".
    EXPECT_EQ(panel.CountdownText.Value(), "3");
    EXPECT_FALSE(panel.CloseButton.Interactable());
    panel.CloseButton.Click();
    EXPECT_TRUE(panel.ActiveSelf());
    device.context.RunFor(0.6);
    EXPECT_EQ(panel.CountdownText.Value(), "2");
    // The press goes to the layer, which may not close yet; nothing else sees it.
    bool underSawIt = false;
    SceneObject under{"Table"};
    // The flag is passed as an argument and not captured: a coroutine keeps its parameters in its
    // frame, while captures would die with the temporary lambda at the end of this statement.
    under.StartTask([](bool& saw) -> FrameTask {
        for (;;) {
            co_await NextFrame();
            // Acts as an object under the layer should: it takes Escape for itself only when
            // nothing is on the stack of objects that hide on that key.
            if (Input::GetKeyDown(Key::Escape) && HideObjectOnEscape::Stack().empty()) saw = true;
        }
    }(underSawIt));
    BackKey();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FALSE(underSawIt);
    // With the 0.6 and 0.05 seconds before it this makes 2.65, just past the countdown of 2.5.
    device.context.RunFor(2);
    EXPECT_EQ(panel.CountdownText.Value(), "");
    EXPECT_TRUE(panel.CloseButton.Interactable());
    // The harder case: this press closes the layer, yet the task under it must not find the key
    // down and the stack already empty in the same frame.
    BackKey();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(underSawIt);

    auto next = AdMob::RequestInterstitial();
    device.context.RunFor(2.5);
    next->Show();
    EXPECT_EQ(panel.Creative.Sprite(), "ad-invite") << "the creatives take turns";
    EXPECT_FALSE(panel.CloseButton.Interactable()) << "every interstitial counts down afresh";
    device.context.RunFor(3);
    panel.CloseButton.Click();
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(AdFixture, EveryRequestNamesTheAdUnitAndTheTestDevices) {
    auto first = AdMob::RequestInterstitial();
    // The settings are read when a request is made, so the change reaches the second request and
    // leaves the recorded first one as it was.
    AdMob::SetSettings({"unit-8", {}});
    auto second = AdMob::RequestInterstitial();
    ASSERT_EQ(network->Requests().size(), 2u);
    EXPECT_EQ(network->Requests()[0].AdUnitId, "unit-7");
    EXPECT_EQ(network->Requests()[0].TestDevices, (std::vector<std::string>{"SIMULATOR", "dev-phone"}));
    EXPECT_EQ(network->Requests()[1].AdUnitId, "unit-8");
    EXPECT_TRUE(network->Requests()[1].TestDevices.empty());
}

TEST_F(AdFixture, ARequestThatIsNotFilledNeverLoadsAndSaysNothing) {
    struct Case {
        const char* what;
        std::string adUnit;
        double fillRate;
    };
    // Each case spoils one thing only: an empty ad unit with a full fill rate, then a valid unit
    // with a fill rate of 0.
    for (const Case& c : {Case{"no ad unit", "", 1}, Case{"nothing to serve", "unit-7", 0}}) {
        HouseAds::Settings settings = FixedDelay();
        settings.FillRate = c.fillRate;
        AdMob::SetNetwork(std::make_shared<HouseAds>(panel, settings));
        AdMob::SetSettings({c.adUnit, {}});
        LogCapture log;
        auto ad = AdMob::RequestInterstitial();
        // Far beyond the delay of 2 seconds, so a late load cannot be mistaken for none.
        device.context.RunFor(30);
        EXPECT_FALSE(ad->IsLoaded()) << c.what;
        ad->Show();
        EXPECT_FALSE(panel.ActiveSelf()) << c.what;
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("fail"), std::string::npos) << line;
    }
}

TEST_F(AdFixture, SomeRequestsOfARealisticNetworkGoUnfilledAndTheDelaysVary) {
    HouseAds::Settings settings = FixedDelay();
    settings.MinLoadSeconds = 1;
    settings.MaxLoadSeconds = 4;
    settings.FillRate = 0.7;
    // A fixed seed makes the draws the same on each run. With a fill rate of 0.7 about 28 of the
    // 40 requests can be expected to load, well away from the limits of 10 and 40 checked below.
    settings.Seed = 11;
    AdMob::SetNetwork(std::make_shared<HouseAds>(panel, settings));
    std::vector<std::unique_ptr<AdMob::Ad>> ads;
    for (int i = 0; i < 40; ++i) ads.push_back(AdMob::RequestInterstitial());
    int loadedEarly = 0;
    // Lies midway between the shortest and the longest delay, so some ads are in and some are not;
    // the 2 seconds after it go past the longest, 4.
    device.context.RunFor(2.5);
    for (const auto& ad : ads) loadedEarly += ad->IsLoaded();
    device.context.RunFor(2);
    int loaded = 0;
    for (const auto& ad : ads) loaded += ad->IsLoaded();
    EXPECT_GT(loadedEarly, 0);
    EXPECT_LT(loadedEarly, loaded) << "some take longer";
    EXPECT_GT(loaded, 10);
    EXPECT_LT(loaded, 40) << "some never come";
}

TEST_F(AdFixture, WithoutANetworkNothingEverLoads) {
    // A null network is allowed: a request still returns an ad, which can be asked and shown
    // without effect.
    AdMob::SetNetwork(nullptr);
    auto ad = AdMob::RequestInterstitial();
    device.context.RunFor(5.0);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
}  // namespace cardroom
