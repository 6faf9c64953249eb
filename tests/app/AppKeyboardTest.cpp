// Playing with the keyboard alone: the arrows move a visible focus over the own hand, Space chooses, Enter
// plays, Tab reaches the table's action button and the suit picker answers to 1 to 4; every key goes through
// the affordances the mouse uses. Offline against the computer, on the stepped clock.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <optional>

#include "Cards/CardId.h"
#include "Games/CrazyEights/Game.h"
#include "Games/CrazyEights/Props.h"
#include "Games/CrazyEights/State.h"
#include "OfflineTableFixture.h"
#include "Platform/FrameDriver.h"
#include "UI/CardFocus.h"
#include "UI/SuitDialog.h"

namespace cardroom {
namespace {

using test::FramesIn;

class AppKeyboardTest : public test::OfflineTableFixture {
protected:
    void Key(Qt::Key key) {
        QTest::keyClick(app->Window(), key);
        RunFrames(2);
    }
    QString FocusedControl() const {
        const QQuickItem* focused = app->Window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
    // Tab until the named control has the keys; false when the focus went round without reaching it.
    bool TabTo(const QString& name) {
        for (int i = 0; i < 12 && FocusedControl() != name; ++i) Key(Qt::Key_Tab);
        return FocusedControl() == name;
    }
    bool FrameShownOn(const Card& card) const {
        QQuickItem* item = CardItem(card);
        return item && item->property("keyFocused").toBool() &&
               Find(item, QStringLiteral("KeyFocusFrame"), true);
    }
};

TEST_F(AppKeyboardTest, ACrazyEightsTurnIsPlayedWithTheKeyboardAlone) {
    EnterOffline(GameName::Cre, CrazyEights::Props::Get(), 2);
    auto& game = Game<CrazyEights::Game>();
    CardFocus& focus = app->Screens().CardFocus();
    bool played = false;
    bool drewByTab = false;
    bool namedByDigit = false;
    for (int turn = 0; turn < 25 && !(played && drewByTab); ++turn) {
        ASSERT_TRUE(FramesUntil([&] { return game.AltActionButton.ActiveInHierarchy() && Settled(game); },
                                FramesIn(90)))
            << "no turn of this seat";
        std::vector<Card*> playable;
        std::vector<Card*> hand;
        {
            DeviceScope scope(app->Device());
            playable = Playable();
            hand = Rum::Me()->Hand->Cards;
        }
        if (playable.empty() || !drewByTab) {
            // Tab reaches the action button; Space clicks it (a draw, or a pass after one).
            const std::int32_t step = game.Step();
            ASSERT_TRUE(TabTo(QStringLiteral("AltActionButton")));
            ASSERT_NE(ShownItem(QStringLiteral("AltActionButton"))
                          ->findChild<QQuickItem*>(QStringLiteral("KeyFocusFrame")),
                      nullptr);
            if (!drewByTab) Shot(QStringLiteral("app-keyboard-action-focus.png"));
            Key(Qt::Key_Space);
            ASSERT_TRUE(FramesUntil([&] { return game.Step() != step; }, FramesIn(10)));
            drewByTab = true;
            continue;
        }
        // The first arrow puts the focus on the hand's first card; the others walk to a playable card.
        Card* target = playable.front();
        const auto at = std::find(hand.begin(), hand.end(), target) - hand.begin();
        Key(Qt::Key_Right);
        for (int i = 0; i < at; ++i) Key(Qt::Key_Right);
        ASSERT_EQ(focus.Focused(), target);
        EXPECT_TRUE(FrameShownOn(*target));
        Key(Qt::Key_Space);
        ASSERT_EQ(focus.Chosen(), target);
        EXPECT_TRUE(CardItem(*target)->property("keyChosen").toBool());
        ShootBothWays(QStringLiteral("app-keyboard-chosen"));
        Key(Qt::Key_Return);
        ASSERT_TRUE(FramesUntil(
            [&] {
                SuitDialog* picker = SuitDialog::ExistingInstance();
                return (picker && picker->ActiveInHierarchy()) || target->Stack == game.Board;
            },
            FramesIn(10)));
        SuitDialog* picker = SuitDialog::ExistingInstance();
        if (picker && picker->ActiveInHierarchy()) {
            // 2 names the second suit the picker shows, Hearts.
            Shot(QStringLiteral("app-keyboard-suit-picker.png"));
            Key(Qt::Key_2);
            ASSERT_TRUE(FramesUntil([&] { return !picker->ActiveInHierarchy(); }, FramesIn(5)));
            ASSERT_TRUE(
                FramesUntil([&] { return game.SuitImage.ActiveInHierarchy() || target->Stack == game.Board; },
                            FramesIn(30)));
            {
                DeviceScope scope(app->Device());
                if (game.SuitImage.ActiveInHierarchy()) {
                    EXPECT_EQ(game.SuitImage.Sprite(), "suit-heart");
                }
            }
            namedByDigit = true;
        }
        ASSERT_TRUE(FramesUntil([&] { return target->Stack == game.Board; }, FramesIn(30)));
        EXPECT_EQ(focus.Chosen(), nullptr);
        played = true;
    }
    EXPECT_TRUE(played) << "no card was played with the keyboard";
    EXPECT_TRUE(drewByTab);
    RecordProperty("suitNamedByDigit", namedByDigit ? "yes" : "no");
}

TEST_F(AppKeyboardTest, AnEightPlayedWithEnterNamesTheSuitOfTheDigitPressedInThePicker) {
    using CardReference::Serialize;
    // Whichever seat this device gets, its hand holds an eight, and the suit the picker would name by itself
    // (the one the hand holds most of) is neither the eight's own nor Clubs, the suit of the key 4.
    PropertyTable staged = CrazyEights::Props::Get();
    staged.Set("state", static_cast<int>(CrazyEights::State::Play));
    staged.Set("current", 0);
    staged.Set("Board", StringArray{Serialize(CardSuit::Spade, CardRank::King),
                                    Serialize(CardSuit::Club, CardRank::Seven)});
    staged.Set("Hand0", StringArray{Serialize(CardSuit::Heart, CardRank::Eight),
                                    Serialize(CardSuit::Diamond, CardRank::Five),
                                    Serialize(CardSuit::Diamond, CardRank::Six),
                                    Serialize(CardSuit::Diamond, CardRank::King)});
    staged.Set(
        "Hand1",
        StringArray{Serialize(CardSuit::Spade, CardRank::Eight), Serialize(CardSuit::Heart, CardRank::Two),
                    Serialize(CardSuit::Heart, CardRank::Three), Serialize(CardSuit::Heart, CardRank::Four)});
    staged.Set(
        "Deck",
        StringArray{Serialize(CardSuit::Spade, CardRank::Two), Serialize(CardSuit::Spade, CardRank::Three),
                    Serialize(CardSuit::Spade, CardRank::Five), Serialize(CardSuit::Spade, CardRank::Six)});
    EnterOffline(GameName::Cre, std::move(staged), 2);
    auto& game = Game<CrazyEights::Game>();
    CardFocus& focus = app->Screens().CardFocus();
    ASSERT_TRUE(
        FramesUntil([&] { return game.AltActionButton.ActiveInHierarchy() && Settled(game); }, FramesIn(90)))
        << "no turn of this seat";
    Card* eight = nullptr;
    std::ptrdiff_t at = 0;
    {
        DeviceScope scope(app->Device());
        const std::vector<Card*>& hand = Rum::Me()->Hand->Cards;
        const auto found = std::find_if(hand.begin(), hand.end(),
                                        [](const Card* card) { return card->Rank() == CardRank::Eight; });
        ASSERT_NE(found, hand.end());
        eight = *found;
        at = found - hand.begin();
        ASSERT_NE(eight->GetBehaviour<Clickable>(), nullptr) << "an eight may always be played";
    }
    Key(Qt::Key_Right);
    for (std::ptrdiff_t i = 0; i < at; ++i) Key(Qt::Key_Right);
    ASSERT_EQ(focus.Focused(), eight);
    Key(Qt::Key_Enter);
    SuitDialog* picker = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] {
            picker = SuitDialog::ExistingInstance();
            return picker && picker->ActiveInHierarchy();
        },
        FramesIn(5)))
        << "Enter played the eight and the picker asks for a suit";
    const std::int32_t step = game.Step();
    Key(Qt::Key_4);
    ASSERT_TRUE(FramesUntil([&] { return !picker->ActiveInHierarchy(); }, FramesIn(2)))
        << "the key answered it";
    // The named suit travels with this seat's eight, and the table shows it. (The computer player may answer
    // at once with an eight of its own, naming a suit of its hand: never Clubs.)
    const std::string eightName = eight->Name();
    std::optional<std::int32_t> named;
    ASSERT_TRUE(FramesUntil(
        [&] {
            const PropertyTable props = RoomService::Instance().RoomProperties();
            named = props.GetInt(CrazyEights::Props::PropChosenSuit);
            return props.GetInt(GameBase::PropStep) > step &&
                   props.GetString(CrazyEights::Game::PropDropCard) == eightName;
        },
        FramesIn(2)));
    EXPECT_EQ(named, std::optional<std::int32_t>(static_cast<std::int32_t>(CardSuit::Club)));
    EXPECT_TRUE(FramesUntil(
        [&] {
            DeviceScope scope(app->Device());
            return game.SuitImage.ActiveInHierarchy() && game.SuitImage.Sprite() == "suit-club";
        },
        FramesIn(5)));
}

}  // namespace
}  // namespace cardroom
