// Interstitials in the app: after an offline game the house network's interstitial covers the window, the
// table under it takes no click and no back key, and it closes once its countdown has run out; with
// advertising off nothing is ever asked for. The analytics lines go to the file the settings name.
#include <QFile>
#include <QSettings>
#include <QTest>

#include "AppFixture.h"
#include "Cards/Card.h"
#include "Cards/CardId.h"
#include "Cards/CardStack.h"
#include "Cards/Clickable.h"
#include "Catalogue/DeviceScene.h"
#include "Games/CrazyEights/Props.h"
#include "Games/CrazyEights/State.h"
#include "ThirdParty/AdMob.h"

namespace cardroom {
namespace {

using test::FramesIn;

constexpr double CloseAfterSeconds = 3;

class AppInterstitialTest : public test::AppFixture {
protected:
    void Configure(AppOptions& options) override {
        // The network from the settings file: the command line says nothing of it.
        options.advertising.network.reset();
        QSettings settings(options.settingsFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("ads/network"),
                          adsOn ? QStringLiteral("house") : QStringLiteral("off"));
        settings.setValue(QStringLiteral("ads/adUnitId"), QStringLiteral("house-interstitial-1"));
        settings.setValue(QStringLiteral("ads/minLoadSeconds"), 0.5);
        settings.setValue(QStringLiteral("ads/maxLoadSeconds"), 0.5);
        settings.setValue(QStringLiteral("ads/fillRate"), 1);
        settings.setValue(QStringLiteral("ads/closeAfterSeconds"), CloseAfterSeconds);
        settings.setValue(QStringLiteral("analytics/file"), AnalyticsFile(options));
    }
    static QString AnalyticsFile(const AppOptions& options) {
        return options.settingsFile + QStringLiteral(".analytics");
    }

    // Two seats of Crazy Eights a move from its end: either seat's one card goes onto the board and ends it.
    void EnterTheLastMove() {
        using CardReference::Serialize;
        PropertyTable staged = CrazyEights::Props::Get();
        staged.Set("state", static_cast<int>(CrazyEights::State::Play));
        staged.Set("current", 0);
        staged.Set("Board", StringArray{Serialize(CardSuit::Heart, CardRank::King),
                                        Serialize(CardSuit::Club, CardRank::Seven)});
        staged.Set("Hand0", StringArray{Serialize(CardSuit::Club, CardRank::Five)});
        staged.Set("Hand1", StringArray{Serialize(CardSuit::Club, CardRank::Four)});
        staged.Set("Deck", StringArray{Serialize(CardSuit::Spade, CardRank::Two),
                                       Serialize(CardSuit::Spade, CardRank::Three)});
        EnterOffline(GameName::Cre, std::move(staged), 2);
    }
    InterstitialPanel& Panel() { return app->Screens().Interstitial; }
    // Plays this device's card when it is on turn, until the game has ended (a seat has points).
    void FinishTheGame() {
        ASSERT_TRUE(FramesUntil(
            [&] {
                bool scored = false;
                for (const Player* player : Rum::Players()) scored = scored || player->Points > 0;
                if (scored) return true;
                for (Card* card : Rum::Me()->Hand->Cards)
                    if (card->GetBehaviour<Clickable>() && !card->InFlight())
                        if (QQuickItem* item =
                                ShownItem(QStringLiteral("Card-") + QString::fromStdString(card->Name())))
                            ClickCard(item);
                return false;
            },
            FramesIn(30)));
    }
    bool InRoom() {
        DeviceScope scope(app->Device());
        return Rum::Instance()->ActiveSelf();
    }
    void BackKey() {
        QTest::keyClick(app->Window(), Qt::Key_Escape);
        RunFrames(3);
    }

    bool adsOn = true;
};

TEST_F(AppInterstitialTest, AfterAnOfflineGameTheInterstitialCoversTheTableUntilItsCountdownLetsItBeClosed) {
    EnterTheLastMove();
    // The game waits for nothing: the interstitial asked for at its start loads meanwhile.
    ASSERT_TRUE(FramesUntil([] { return Rum::State().Ad && Rum::State().Ad->IsLoaded(); }, FramesIn(2)));
    FinishTheGame();
    ASSERT_TRUE(FramesUntil([&] { return Panel().ActiveSelf(); }, FramesIn(20)))
        << "no interstitial after the game";
    ASSERT_TRUE(Drawn());
    QQuickItem* layer = Item(QStringLiteral("InterstitialView"));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->width(), app->Window()->width());
    EXPECT_EQ(layer->height(), app->Window()->height());
    QQuickItem* creative = Item(QStringLiteral("InterstitialCreative"));
    ASSERT_NE(creative, nullptr);
    EXPECT_TRUE(creative->property("name").toString().startsWith(QStringLiteral("ad-")));
    EXPECT_FALSE(Item(QStringLiteral("InterstitialCloseButton"))->isVisible()) << "not before the countdown";
    EXPECT_TRUE(Item(QStringLiteral("InterstitialCountdown"))->isVisible());
    Shot(QStringLiteral("app-interstitial-countdown.png"));
    {
        DeviceScope scope(app->Device());
        EXPECT_NE(Rum::State().Ad, nullptr) << "the next one is asked for at once";
        EXPECT_EQ(AdMob::GetSettings().AdUnitId, "house-interstitial-1") << "the unit the settings name";
    }

    // Neither the exit button under it nor the back key reach the room.
    QQuickItem* exit = Item(QStringLiteral("RoomExitButton"));
    ASSERT_NE(exit, nullptr);
    Click(exit);
    RunFrames(3);
    BackKey();
    EXPECT_TRUE(InRoom());
    EXPECT_TRUE(Panel().ActiveSelf());

    RunFrames(FramesIn(CloseAfterSeconds));
    ASSERT_TRUE(Drawn());
    EXPECT_TRUE(Item(QStringLiteral("InterstitialCloseButton"))->isVisible());
    Shot(QStringLiteral("app-interstitial-closable.png"));
    BackKey();
    EXPECT_FALSE(Panel().ActiveSelf()) << "the back key closes it once it may be closed";
    EXPECT_TRUE(InRoom()) << "and does nothing else";
    ASSERT_TRUE(Drawn());
    EXPECT_FALSE(layer->isVisible());

    // The analytics lines went to the file the settings name, in the order they happened.
    QFile file(AnalyticsFile(app->Options()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.join(QLatin1Char('/')).toStdString(),
              (QStringList{QStringLiteral("screen Lobby"), QStringLiteral("screen Room"),
                           QStringLiteral("event Room|CrazyEights|Public - 1"),
                           QStringLiteral("event Room|CrazyEights|Fast - 1"),
                           QStringLiteral("event Room|CrazyEights|Bots2 - 1"),
                           QStringLiteral("event Room|CrazyEights|Players2 - 1")})
                  .join(QLatin1Char('/'))
                  .toStdString());
}

TEST_F(AppInterstitialTest, TheCloseButtonClosesItAndTheTableTakesClicksAgain) {
    EnterTheLastMove();
    ASSERT_TRUE(FramesUntil([] { return Rum::State().Ad && Rum::State().Ad->IsLoaded(); }, FramesIn(2)));
    FinishTheGame();
    ASSERT_TRUE(FramesUntil([&] { return Panel().ActiveSelf(); }, FramesIn(20)));
    RunFrames(FramesIn(CloseAfterSeconds) + 1);
    Click(QStringLiteral("InterstitialCloseButton"));
    RunFrames(2);
    EXPECT_FALSE(Panel().ActiveSelf());
    Click(QStringLiteral("RoomExitButton"));
    EXPECT_TRUE(FramesUntil([] { return !Rum::Instance()->ActiveSelf(); }, FramesIn(5)))
        << "the room is left";
}

class AppWithoutAdsTest : public AppInterstitialTest {
protected:
    void SetUp() override {
        adsOn = false;
        AppInterstitialTest::SetUp();
    }
};

TEST_F(AppWithoutAdsTest, WithAdvertisingOffNoInterstitialIsAskedForOrShown) {
    EnterTheLastMove();
    FinishTheGame();
    RunFrames(FramesIn(10));
    EXPECT_FALSE(Panel().ActiveSelf());
    DeviceScope scope(app->Device());
    ASSERT_NE(Rum::State().Ad, nullptr);
    EXPECT_FALSE(Rum::State().Ad->IsLoaded());
}

}  // namespace
}  // namespace cardroom
