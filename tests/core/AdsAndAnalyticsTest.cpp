#include <gtest/gtest.h>

#include "TestDevice.h"
#include "ThirdParty/AdMob.h"
#include "ThirdParty/Analytics.h"
#include "ThirdParty/HouseAds.h"

namespace cardroom {
namespace {

TEST(Analytics, WritesEventsAndScreensAsLogLines) {
    test::TestDevice device;
    LogCapture log;
    Analytics* analytics = Analytics::Instance();
    log.Clear();
    analytics->LogEvent("Room", "TblGame", "Bots4", 3);
    analytics->LogScreen("Lobby");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"event Room|TblGame|Bots4 - 3", "screen Lobby"}));
}

struct AdFixture : ::testing::Test {
    test::TestDevice device;
    SceneObject panel{"Interstitial"};
    Image creative{"Creative"};
    Button close{"Close"};
    std::shared_ptr<HouseAds> network = std::make_shared<HouseAds>(HouseAds::Panel{&panel, &creative, &close},
                                                                   std::vector<std::string>{"ad-sevens"});
    void SetUp() override {
        panel.SetActive(false);
        AdMob::SetNetwork(network);
    }
};

TEST_F(AdFixture, AnInterstitialIsShownOnlyOnceItHasLoaded) {
    auto ad = AdMob::RequestInterstitial();
    ad->Show();
    EXPECT_FALSE(panel.ActiveSelf()) << "still loading";
    device.context.RunFor(1.0);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(creative.Sprite(), "ad-sevens");
    close.Click();
    EXPECT_FALSE(panel.ActiveSelf());
    ad->Destroy();
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_EQ(network->Shown(), 1);
}

TEST_F(AdFixture, WithoutANetworkNothingEverLoads) {
    AdMob::SetNetwork(nullptr);
    auto ad = AdMob::RequestInterstitial();
    device.context.RunFor(5.0);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
}  // namespace cardroom
