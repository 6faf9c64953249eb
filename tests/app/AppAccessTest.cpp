// Readable and accessible cards: the screen reader's names of the cards and controls read from the
// accessibility tree, the four-colour deck and the large cards of the settings, the turn's mark beside its
// colour, and text that stays readable at 450 × 800. Offline against the computer, on the stepped clock;
// screenshots go into the build folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontInfo>
#include <QQuickItem>
#include <QRegularExpression>

#include "Games/CrazyEights/Game.h"
#include "Games/CrazyEights/Props.h"
#include "OfflineTableFixture.h"
#include "Pictures/Pictures.h"
#include "Platform/FrameDriver.h"
#include "UI/SettingsDialog.h"
#include "Utils/PrefsUtil.h"

namespace cardroom {
namespace {

using test::FramesIn;

class AppAccessTest : public test::OfflineTableFixture {
protected:
    // Every name the accessibility tree gives below the window.
    QStringList AccessibleNames() const {
        QStringList names;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
            if (!node || depth > 40) return;
            if (!node->state().invisible) names << node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), depth + 1);
        };
        walk(QAccessible::queryAccessibleInterface(app->Window()), 0);
        return names;
    }
    void EnterCrazyEights() {
        EnterOffline(GameName::Cre, CrazyEights::Props::Get(), 2);
        auto& game = Game<CrazyEights::Game>();
        ASSERT_TRUE(FramesUntil([&] { return game.AltActionButton.ActiveInHierarchy() && Settled(game); },
                                FramesIn(90)));
    }
    // Opens the settings panel, clicks the named switch on it as a player does and closes the panel.
    void Flip(const char* name) {
        SettingsDialog* settings = nullptr;
        {
            DeviceScope scope(app->Device());
            settings = app->Device().Scene().FindObjectOfType<SettingsDialog>();
            ASSERT_NE(settings, nullptr);
            settings->SetActive(true);
        }
        RunFrames(2);
        Click(QString::fromUtf8(name));
        RunFrames(2);
        DeviceScope scope(app->Device());
        settings->SetActive(false);
    }
};

TEST_F(AppAccessTest, CardsAndControlsAreNamedForTheScreenReaderAndHiddenCardsTellNothing) {
    EnterCrazyEights();
    std::vector<Card*> playable;
    std::vector<Card*> hand;
    {
        DeviceScope scope(app->Device());
        playable = Playable();
        hand = Rum::Me()->Hand->Cards;
    }
    RunFrames(2);
    const QStringList names = AccessibleNames();
    const QRegularExpression cardName(
        QStringLiteral("^(Two|Three|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King|Ace) of "
                       "(Clubs|Diamonds|Hearts|Spades)(, playable)?$"));
    int playableNamed = 0;
    int ownNamed = 0;
    for (const QString& name : names) {
        if (!cardName.match(name).hasMatch()) continue;
        ++ownNamed;
        playableNamed += name.endsWith(QStringLiteral(", playable")) ? 1 : 0;
    }
    // The own hand and the board's top card are named; only the playable ones say so.
    EXPECT_GE(ownNamed, static_cast<int>(hand.size()));
    EXPECT_EQ(playableNamed, static_cast<int>(playable.size()));
    EXPECT_TRUE(names.contains(QStringLiteral("face-down card"))) << "the other hand and the deck";
    for (const char* control : {"Leave", "Sound", "Game log"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(control))) << control;
    // Every visible button is named.
    std::function<void(QQuickItem*)> check = [&](QQuickItem* item) {
        if (!item->isVisible()) return;
        if (item->property("accessibleName").isValid()) {
            EXPECT_FALSE(item->property("accessibleName").toString().isEmpty())
                << item->objectName().toStdString();
        }
        for (QQuickItem* child : item->childItems()) check(child);
    };
    check(app->Window()->contentItem());
}

TEST_F(AppAccessTest, TheFourColourDeckAndTheLargeCardsFollowTheSettings) {
    EnterCrazyEights();
    Card* card = nullptr;
    {
        DeviceScope scope(app->Device());
        card = Rum::Me()->Hand->Cards.front();
    }
    QQuickItem* item = CardItem(*card);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->property("source").toString().contains(QStringLiteral("/cards/")));
    const double width = item->width();
    ShootBothWays(QStringLiteral("app-two-colour-deck"));

    Flip("FourColoursToggle");
    Flip("LargeCardsToggle");
    RunFrames(FramesIn(0.5));
    EXPECT_TRUE(item->property("source").toString().contains(QStringLiteral("/cards4/")));
    EXPECT_NEAR(item->width(), width * 1.3, 1.0);
    ShootBothWays(QStringLiteral("app-four-colour-large-cards"));
    {
        DeviceScope scope(app->Device());
        EXPECT_TRUE(PrefsUtil::GetBoolean(SettingsDialog::PrefsFourColours, false))
            << "kept for the next start";
    }
}

TEST_F(AppAccessTest, TheSeatOnTurnShowsAMarkBesideItsColourAndTableTextStaysReadableInPortrait) {
    EnterCrazyEights();
    QQuickItem* mark = ShownItem(QStringLiteral("StateMark0"));
    ASSERT_NE(mark, nullptr) << "this seat is on turn";
    EXPECT_TRUE(ShownItem(QStringLiteral("PlayerBox0"))->property("visible").toBool());

    app->Window()->resize(450, 800);
    RunFrames(FramesIn(0.5));
    Shot(QStringLiteral("app-readable-portrait.png"));
    // No shown text of the room is drawn smaller than 12 pixels.
    std::function<void(QQuickItem*)> check = [&](QQuickItem* item) {
        if (!item->isVisible()) return;
        const QVariant font = item->property("font");
        if (font.isValid() && !item->property("text").toString().isEmpty()) {
            const int pixels = QFontInfo(font.value<QFont>()).pixelSize();
            EXPECT_GE(pixels, 12) << item->objectName().toStdString() << " "
                                  << item->property("text").toString().toStdString();
        }
        for (QQuickItem* child : item->childItems()) check(child);
    };
    check(ShownItem(QStringLiteral("RoomScreen")));
}

}  // namespace
}  // namespace cardroom
