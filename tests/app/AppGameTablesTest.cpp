// The tables of Sevens, Crazy Eights, Mau-Mau and Remi played as a person plays them, offline against the
// computer: every move is a click or a drag of the window's mouse on what the table shows. Which cards may
// be played is read from the core's affordances (in Remi's melding phase, the computer player's move for
// the human's hand), so that the games get on. The app runs on its stepped clock and the rooms play at the
// fast speed, to keep the games short. A screenshot of each table is saved into the build folder, in
// landscape and in portrait.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <iostream>

#include "App/AppRuntime.h"
#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Cards/Clickable.h"
#include "Cards/Droppable.h"
#include "Catalogue/DeviceScene.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "Games/CrazyEights/Game.h"
#include "Games/CrazyEights/Props.h"
#include "Games/Maumau/Game.h"
#include "Games/Maumau/Props.h"
#include "Games/Remi/Game.h"
#include "Games/Remi/Props.h"
#include "Games/Remi/States/Play.h"
#include "Games/Remi/States/Take.h"
#include "Games/Sevens/Game.h"
#include "Games/Sevens/Props.h"
#include "OfflineTableFixture.h"
#include "Platform/DeviceContext.h"
#include "Platform/FrameDriver.h"
#include "RoomService/RoomService.h"
#include "UI/SuitDialog.h"

namespace cardroom {
namespace {

using test::FramesIn;

// The device's seconds a whole game may take at most.
constexpr double GameSeconds = 720;

std::vector<std::string> Names(const std::vector<Card*>& cards) {
    std::vector<std::string> names;
    for (const Card* card : cards) names.push_back(card->Name());
    return names;
}

// Whether the card makes a set or a run with two cards of the hand.
bool MakesAMeld(CardId card, const std::vector<Card*>& hand) {
    for (std::size_t a = 0; a < hand.size(); ++a)
        for (std::size_t b = a + 1; b < hand.size(); ++b)
            if (Remi::Rules::Form({hand[a]->Id(), hand[b]->Id(), card})) return true;
    return false;
}

// The corners of an item (turned as it is drawn) in window coordinates.
QRectF InWindow(QQuickItem* item) {
    QPolygonF corners;
    for (const QPointF corner : {QPointF(0, 0), QPointF(item->width(), 0),
                                 QPointF(item->width(), item->height()), QPointF(0, item->height())})
        corners << item->mapToScene(corner);
    return corners.boundingRect();
}

// Remi's hand of eleven and the melds on the table lie inside the window and the melds clear of the hand,
// the deck and the board, at 450 by 800 and at 800 by 450; the cards keep a size that can be read.
class RemiLayout {
public:
    explicit RemiLayout(test::AppDriver& driver) : _driver(driver) {}

    void Check(const char* orientation) {
        SCOPED_TRACE(orientation);
        QQuickItem* hand = _driver.ShownItem(QStringLiteral("HandPlace0"));
        ASSERT_NE(hand, nullptr);
        const QRectF window(0, 0, hand->window()->width(), hand->window()->height());
        QRectF handCards;
        int cards = 0;
        for (QQuickItem* card : hand->childItems()) {
            if (!card->isVisible() || !card->objectName().startsWith(QStringLiteral("Card-"))) continue;
            ++cards;
            const QRectF drawn = InWindow(card);
            handCards |= drawn;
            EXPECT_TRUE(window.contains(drawn))
                << card->objectName().toStdString() << " at " << drawn.x() << "," << drawn.y() << " "
                << drawn.width() << "x" << drawn.height();
            EXPECT_GE(card->width(), 60) << "hand cards too small to read";
        }
        EXPECT_GE(cards, 11);
        // What the melds must leave in view: the piles, the buttons, the seats' boxes and the other hands.
        std::vector<QRectF> others;
        for (const char* name : {"DeckPlace", "BoardPlace", "MeldControls", "PlayerBox0", "PlayerBox1",
                                 "PlayerBox2", "PlayerBox3", "HandPlace1", "HandPlace2", "HandPlace3"})
            if (QQuickItem* item = _driver.ShownItem(QString::fromLatin1(name)))
                others.push_back(InWindow(item));
        // The own hand keeps clear of its own box.
        if (QQuickItem* box = _driver.ShownItem(QStringLiteral("PlayerBox0"))) {
            EXPECT_FALSE(InWindow(box).intersects(handCards));
        }
        int melds = 0;
        for (int m = 0; m < 17; ++m) {
            QQuickItem* meld = _driver.ShownItem(QStringLiteral("Meld%1Place").arg(m));
            if (!meld) continue;
            ++melds;
            QRectF drawn;
            for (QQuickItem* card : meld->childItems())
                if (card->isVisible() && card->objectName().startsWith(QStringLiteral("Card-"))) {
                    drawn |= InWindow(card);
                    EXPECT_GE(card->width(), 30) << "meld cards too small to read";
                }
            EXPECT_TRUE(window.contains(drawn)) << m;
            EXPECT_FALSE(drawn.intersects(handCards)) << m;
            for (std::size_t o = 0; o < others.size(); ++o)
                EXPECT_FALSE(drawn.intersects(others[o])) << m << " " << o;
        }
        EXPECT_GE(melds, 1);
    }

private:
    test::AppDriver& _driver;
};

class AppGameTablesTest : public test::OfflineTableFixture {
protected:
    static int TotalPoints() {
        int points = 0;
        for (const Player* player : Rum::Players()) points += player->Points;
        return points;
    }
    // Whether a seat's box is framed in the winners' colour (a yellow).
    bool SomeBoxShowsTheWinner() const {
        for (int seat = 0; seat < 4; ++seat) {
            const QQuickItem* box = ShownItem(QStringLiteral("PlayerBox%1").arg(seat));
            if (!box) continue;
            const QColor frame = box->property("border").value<QObject*>()->property("color").value<QColor>();
            if (frame.redF() > 0.9 && frame.greenF() > 0.8 && frame.blueF() < 0.2) return true;
        }
        return false;
    }

    // The text of the shown element of that name under `under`, or empty.
    static QString TextUnder(QQuickItem* under, const QString& name) {
        QQuickItem* item = under ? test::AppDriver::Find(under, name, true) : nullptr;
        return item ? item->property("text").toString() : QString();
    }
    // The result of the game that just ended is up: its title and a row per side, the first row's detail
    // beginning with `detail` where one is given.
    void ExpectResultShown(const QString& detail) {
        ASSERT_TRUE(
            FramesUntil([&] { return ShownItem(QStringLiteral("ResultPanel")) != nullptr; }, FramesIn(1)));
        QQuickItem* panel = ShownItem(QStringLiteral("ResultPanel"));
        EXPECT_FALSE(TextUnder(panel, QStringLiteral("ResultTitle")).isEmpty());
        QQuickItem* row = test::AppDriver::Find(panel, QStringLiteral("ResultRow0"), true);
        EXPECT_FALSE(TextUnder(row, QStringLiteral("ResultPoints")).isEmpty());
        EXPECT_TRUE(TextUnder(row, QStringLiteral("ResultDetail")).startsWith(detail));
    }

    // Plays a shedding game until a game has ended after the human named a suit: acceptable cards by a click
    // or a drag onto the board (a wild one whenever there is one), else the extra-action button; the suit
    // picker by a click on a suit.
    void PlaySheddingGame(SheddingGameBase& game, CardRank wild, const QString& name) {
        int gestures = 0;
        int landedCards = 0;
        bool named = false;
        bool pickerShot = false;
        bool winnerSeen = false;
        int games = 0;
        int pointsBefore = 0;
        {
            DeviceScope scope(app->Device());
            pointsBefore = TotalPoints();
        }
        const std::uint64_t endFrame = app->Frames()->Frames() + FramesIn(GameSeconds);
        while (!(games > 0 && named) && app->Frames()->Frames() < endFrame) {
            enum { Nothing, Picker, Turn, Won } what = Nothing;
            ASSERT_TRUE(FramesUntil(
                [&] {
                    SuitDialog* picker = SuitDialog::ExistingInstance();
                    if (picker && picker->ActiveInHierarchy())
                        what = Picker;
                    else if (TotalPoints() > pointsBefore)
                        what = Won;
                    else if (game.AltActionButton.ActiveInHierarchy() && Settled(game))
                        what = Turn;
                    return what != Nothing;
                },
                FramesIn(90)))
                << "the game stopped";
            if (what == Picker) {
                QQuickItem* heart = ShownItem(QStringLiteral("Suit-HeartButton"));
                ASSERT_NE(heart, nullptr);
                if (!pickerShot) Shot(name + QStringLiteral("-suit-picker.png"));
                pickerShot = true;
                Click(heart);
                ASSERT_TRUE(
                    FramesUntil([] { return !SuitDialog::Instance()->ActiveInHierarchy(); }, FramesIn(15)));
                // The named suit is shown on the table until the next card covers it.
                ASSERT_TRUE(FramesUntil(
                    [&] { return game.SuitImage.ActiveInHierarchy() || TotalPoints() > pointsBefore; },
                    FramesIn(30)));
                {
                    DeviceScope scope(app->Device());
                    if (game.SuitImage.ActiveInHierarchy()) {
                        EXPECT_EQ(game.SuitImage.Sprite(), "suit-heart");
                        QQuickItem* shown = ShownItem(QStringLiteral("SuitImage"));
                        ASSERT_NE(shown, nullptr);
                        EXPECT_EQ(shown->property("name").toString(), QStringLiteral("suit-heart"));
                        if (!named) Shot(name + QStringLiteral("-suit-named.png"));
                    }
                }
                named = true;
            } else if (what == Won) {
                // The winner's box in the winners' colour while the next game is prepared, and the result.
                winnerSeen = winnerSeen || FramesUntil([&] { return SomeBoxShowsTheWinner(); }, FramesIn(9));
                ExpectResultShown({});
                if (games == 0) ShootBothWays(name);
                ++games;
                DeviceScope scope(app->Device());
                pointsBefore = TotalPoints();
            } else {
                Card* card = nullptr;
                QQuickItem* target = nullptr;
                std::int32_t step = 0;
                {
                    DeviceScope scope(app->Device());
                    step = game.Step();
                    for (Card* playable : Playable())
                        if (!card || playable->Rank() == wild) card = playable;
                    target = card ? CardItem(*card) : ShownItem(QStringLiteral("AltActionButton"));
                }
                ASSERT_NE(target, nullptr);
                if (card && ++gestures % 2 == 0)
                    DragCard(target, ShownItem(QStringLiteral("BoardPlace")));
                else if (card)
                    ClickCard(target);
                else
                    Click(target);
                // The gesture's card goes to the board (a wild one once its suit is asked); the button
                // draws or passes.
                const bool landed = FramesUntil(
                    [&] {
                        SuitDialog* picker = SuitDialog::ExistingInstance();
                        if (picker && picker->ActiveInHierarchy()) return true;
                        return card ? card->Stack == game.Board
                                    : game.Step() != step || !game.AltActionButton.ActiveInHierarchy();
                    },
                    FramesIn(30));
                ASSERT_TRUE(landed) << (card ? card->Name() : "the extra action");
                if (card) ++landedCards;
            }
        }
        EXPECT_GE(games, 1) << "no game ended in time";
        EXPECT_TRUE(named) << "no wild card was played in time";
        EXPECT_TRUE(winnerSeen);
        EXPECT_GT(landedCards, 0) << "no clicked or dragged card reached the board";
    }
};

TEST_F(AppGameTablesTest, ACrazyEightsGameIsPlayedToTheEndWithTheMouseAndAnEightNamesASuit) {
    EnterOffline(GameName::Cre, CrazyEights::Props::Get(), 2);
    auto& game = Game<CrazyEights::Game>();
    ASSERT_TRUE(
        FramesUntil([&] { return Rum::Me()->Hand->Cards.size() >= 5 && Settled(game); }, FramesIn(60)));
    ASSERT_NE(ShownItem(QStringLiteral("DeckPlace")), nullptr);
    ASSERT_NE(ShownItem(QStringLiteral("BoardPlace")), nullptr);
    PlaySheddingGame(game, CardRank::Eight, QStringLiteral("app-crazy-eights"));
}

TEST_F(AppGameTablesTest, AMauMauGameIsPlayedToTheEndWithTheMouseAndAJackNamesASuit) {
    EnterOffline(GameName::Mau, Maumau::Props::Get(), 2);
    auto& game = Game<Maumau::Game>();
    ASSERT_TRUE(
        FramesUntil([&] { return Rum::Me()->Hand->Cards.size() >= 5 && Settled(game); }, FramesIn(60)));
    PlaySheddingGame(game, CardRank::Jack, QStringLiteral("app-maumau"));
}

TEST_F(AppGameTablesTest, ASevensGameIsPlayedToItsEndWithTheMouseWithAContinueAndASurrender) {
    EnterOffline(GameName::Sdm, Sevens::Props::Get(), 2);
    auto& game = Game<Sevens::Game>();
    bool continued = false;
    bool surrendered = false;
    bool winnerSeen = false;
    int games = 0;
    int gestures = 0;
    int pointsBefore = 0;
    const std::uint64_t endFrame = app->Frames()->Frames() + FramesIn(GameSeconds);
    while (!(games > 0 && continued && surrendered) && app->Frames()->Frames() < endFrame) {
        enum { Nothing, Turn, Won } what = Nothing;
        ASSERT_TRUE(FramesUntil(
            [&] {
                if (TotalPoints() > pointsBefore)
                    what = Won;
                else if (game.Board->GetBehaviour<Droppable>() && Settled(game))
                    what = Turn;
                return what != Nothing;
            },
            FramesIn(90)))
            << "the game stopped";
        if (what == Won) {
            winnerSeen = winnerSeen || FramesUntil([&] { return SomeBoxShowsTheWinner(); }, FramesIn(9));
            ExpectResultShown(QStringLiteral("Tens and Aces: "));
            if (games == 0) ShootBothWays(QStringLiteral("app-sevens"));
            ++games;
            DeviceScope scope(app->Device());
            pointsBefore = TotalPoints();
            continue;
        }
        Card* card = nullptr;
        QQuickItem* target = nullptr;
        std::int32_t step = 0;
        bool mayGiveUp = false;
        {
            DeviceScope scope(app->Device());
            step = game.Step();
            mayGiveUp = game.AltActionButton.ActiveInHierarchy();
            const std::vector<Card*> playable = Playable();
            // The first time the round may be given up it is continued, the next time given up.
            const bool giveUp = mayGiveUp && (continued || playable.empty());
            if (!giveUp && !playable.empty()) card = playable.back();
            target = card ? CardItem(*card) : ShownItem(QStringLiteral("AltActionButton"));
            if (mayGiveUp && card) {
                // Only the continuing cards are offered; the others are grey.
                for (Card* held : Rum::Me()->Hand->Cards) {
                    if (!held->GetBehaviour<Clickable>()) {
                        EXPECT_EQ(held->Color(), Color::Grey()) << held->Name();
                    }
                }
            }
        }
        ASSERT_NE(target, nullptr);
        if (mayGiveUp && !card) {
            // The flag says what it does.
            EXPECT_EQ(TextUnder(target, QStringLiteral("AltActionCaptionText")), QStringLiteral("Give up"));
            Shot(QStringLiteral("app-sevens-surrender.png"));
        }
        if (card && ++gestures % 2 == 0)
            DragCard(target, ShownItem(QStringLiteral("BoardPlace")));
        else if (card)
            ClickCard(target);
        else
            Click(target);
        // The gesture's card goes to the board (the timer would have played another); the button ends the
        // turn.
        ASSERT_TRUE(
            FramesUntil([&] { return card ? card->Stack == game.Board : game.Step() != step; }, FramesIn(30)))
            << (card ? card->Name() : "giving up");
        if (card)
            continued = continued || mayGiveUp;
        else
            surrendered = true;
    }
    EXPECT_GE(games, 1) << "no game ended in time";
    EXPECT_TRUE(continued) << "no round was continued in time";
    EXPECT_TRUE(surrendered) << "no round was given up in time";
    EXPECT_TRUE(winnerSeen);
}

TEST_F(AppGameTablesTest, RemiDealsAndItsTurnsAreTakenWithTheMouse) {
    EnterOffline(GameName::Rem, Remi::Props::Get(), 2);
    auto& game = Game<Remi::Game>();
    // Ten cards each, eleven to the player on turn, one on the board: counted as the deck gives its last
    // dealt card, before a computer player on turn may take the next.
    ASSERT_TRUE(FramesUntil([&] { return game.Deck->Cards.size() <= 30 && game.Board->Cards.size() == 1; },
                            FramesIn(60)));
    {
        DeviceScope scope(app->Device());
        std::size_t held = 0;
        for (const Player* player : Rum::Players()) held += player->Hand->Cards.size();
        EXPECT_EQ(held, 21u);
        EXPECT_EQ(game.Deck->Cards.size(), 30u);
    }
    bool shot = false;
    // Each way of taking a card: a click on the deck, a drag of the board's card onto the hand, the button.
    for (int turn = 0; turn < 6; ++turn) {
        ASSERT_TRUE(FramesUntil([&] { return game.HumanTurn() && Settled(game); }, FramesIn(90))) << turn;
        if (!shot) {
            // The own hand and the two cards on offer. The turn may run out meanwhile: the next one is
            // played.
            ShootBothWays(QStringLiteral("app-remi"));
            shot = true;
            --turn;
            continue;
        }
        Card* taken = nullptr;
        QQuickItem* target = nullptr;
        std::size_t held = 0;
        {
            DeviceScope scope(app->Device());
            held = Rum::Me()->Hand->Cards.size();
            const auto& offered = game.HumanTurn()->Offered();
            ASSERT_FALSE(offered.empty());
            switch (turn % 3) {
                case 0:
                    taken = game.Deck->Cards.back();
                    break;
                case 1:
                    taken = game.Board->Cards.empty() ? game.Deck->Cards.back() : game.Board->Cards.back();
                    break;
                default:
                    taken = game.Deck->Cards.back();
                    target = ShownItem(QStringLiteral("AltActionButton"));
            }
            if (!target) target = CardItem(*taken);
        }
        ASSERT_NE(target, nullptr) << turn;
        if (turn % 3 == 1)
            DragCard(target, ShownItem(QStringLiteral("HandPlace0")));
        else
            Click(target);
        ASSERT_TRUE(FramesUntil([&] { return Rum::Me()->Hand->Cards.size() == held + 1 && Settled(game); },
                                FramesIn(30)))
            << turn;
        DeviceScope scope(app->Device());
        EXPECT_EQ(taken->Stack, Rum::Me()->Hand) << turn;
    }
    EXPECT_TRUE(shot);
}

TEST_F(AppGameTablesTest, ARemiGameIsPlayedToItsEndWithTheMouseMeldsAndAll) {
    EnterOffline(GameName::Rem, Remi::Props::Get(), 2);
    auto& game = Game<Remi::Game>();
    int pointsBefore = 0;
    {
        DeviceScope scope(app->Device());
        pointsBefore = TotalPoints();
    }
    int laidDown = 0;
    int discards = 0;
    int chosen = 0;
    bool asideShot = false;
    bool meldsShot = false;
    int games = 0;
    bool ended = false;
    // Games are played until one has ended after the human laid melds down and two lay on the table.
    const std::uint64_t endFrame = app->Frames()->Frames() + FramesIn(4 * GameSeconds);
    while (!ended && app->Frames()->Frames() < endFrame) {
        enum { Nothing, Take, Meld, Over } what = Nothing;
        ASSERT_TRUE(FramesUntil(
            [&] {
                if (TotalPoints() != pointsBefore)
                    what = Over;
                else if (game.HumanTurn() && Settled(game))
                    what = Take;
                else if (game.HumanPlay() && Settled(game))
                    what = Meld;
                return what != Nothing;
            },
            FramesIn(90)))
            << "the game stopped";
        if (what == Over) {
            ++games;
            // The result: the hands and melds as they ended, the winner's box in the winners' colour and
            // the points in the boxes.
            if (laidDown > 0 && meldsShot) {
                ShootBothWays(QStringLiteral("app-remi-result"));
                ended = true;
            }
            ASSERT_TRUE(
                FramesUntil([&] { return game.Deck->Cards.size() < Remi::Game::DeckCards; }, FramesIn(30)))
                << "the next game is dealt";
            DeviceScope scope(app->Device());
            pointsBefore = TotalPoints();
            continue;
        }
        const std::int32_t step = game.Step();
        if (what == Take) {
            QQuickItem* target = nullptr;
            Card* taken = nullptr;
            bool fromBoard = false;
            {
                DeviceScope scope(app->Device());
                // The board's card dragged onto the hand when it makes a meld with two cards of the hand,
                // else the deck's with a click (or the board's when the deck has none).
                const auto& offered = game.HumanTurn()->Offered();
                taken = offered.front();
                if (offered.size() > 1 && MakesAMeld(offered.back()->Id(), Rum::Me()->Hand->Cards)) {
                    taken = offered.back();
                    fromBoard = true;
                }
                target = CardItem(*taken);
            }
            ASSERT_NE(target, nullptr);
            if (fromBoard)
                DragCard(target, ShownItem(QStringLiteral("HandPlace0")));
            else
                Click(target);
            ASSERT_TRUE(FramesUntil([&] { return game.Step() != step; }, FramesIn(30))) << taken->Name();
            continue;
        }
        Remi::Play* play = game.HumanPlay();
        Remi::Play::Move move;
        {
            DeviceScope scope(app->Device());
            move = play->BotMove();
        }
        if (move.Kind == Remi::State::LaidDown) {
            if (!meldsShot && game.TableMeldStacks().size() >= 2) {
                RemiLayout layout(*this);
                app->Window()->resize(450, 800);
                RunFrames(FramesIn(0.4));
                ASSERT_TRUE(Drawn());
                layout.Check("portrait");
                Shot(QStringLiteral("app-remi-melds-portrait.png"));
                app->Window()->resize(800, 450);
                RunFrames(FramesIn(0.4));
                ASSERT_TRUE(Drawn());
                layout.Check("landscape");
                Shot(QStringLiteral("app-remi-melds-landscape.png"));
                meldsShot = true;
                continue;
            }
            // Each meld's cards clicked one by one, then the button: a click chooses the card under the
            // pointer and no other.
            bool written = false;
            for (const auto& meld : move.Melds) {
                for (Card* card : meld) {
                    const std::vector<Card*> before = play->Chosen();
                    ClickCard(CardItem(*card));
                    RunFrames(2);
                    std::vector<Card*> expected = before;
                    expected.push_back(card);
                    EXPECT_EQ(Names(play->Chosen()), Names(expected));
                    ++chosen;
                }
                const std::size_t aside = play->PutAside().size();
                Click(QStringLiteral("LayDownButton"));
                ASSERT_TRUE(FramesUntil(
                    [&] {
                        return game.Step() != step ||
                               (game.HumanPlay() == play && play->PutAside().size() != aside);
                    },
                    FramesIn(30)));
                if (game.Step() != step) {
                    written = true;
                    ++laidDown;
                    break;
                }
                if (!asideShot) {
                    // The melds put aside for an opening, with their running sum.
                    ASSERT_NE(ShownItem(QStringLiteral("OpeningSum")), nullptr);
                    Shot(QStringLiteral("app-remi-opening-sum.png"));
                    asideShot = true;
                }
            }
            ASSERT_TRUE(written) << "the melds were laid down";
        } else if (move.Kind == Remi::State::LaidOff) {
            CardStack* meld = game.TableMeldStacks()[move.Meld];
            DragCard(CardItem(*move.Which), ShownItem(QString::fromStdString(meld->Name()) + "Place"));
            ASSERT_TRUE(FramesUntil([&] { return game.Step() != step; }, FramesIn(30))) << move.Which->Name();
            EXPECT_EQ(move.Which->Stack, meld);
        } else {
            // The discard, by the button or by a drag onto the board in turn.
            if (++discards % 2 == 0) {
                DragCard(CardItem(*move.Which), ShownItem(QStringLiteral("BoardPlace")));
            } else {
                const std::vector<std::string> before = Names(play->Chosen());
                ClickCard(CardItem(*move.Which));
                RunFrames(2);
                EXPECT_EQ(before, std::vector<std::string>{});
                EXPECT_EQ(Names(play->Chosen()), Names({move.Which}));
                Click(QStringLiteral("DiscardButton"));
            }
            ASSERT_TRUE(FramesUntil([&] { return game.Step() != step; }, FramesIn(30))) << move.Which->Name();
            ASSERT_TRUE(FramesUntil([&] { return Settled(game); }, FramesIn(30)));
            EXPECT_EQ(move.Which->Stack, game.Board);
        }
    }
    EXPECT_TRUE(ended) << "no game ended in time";
    EXPECT_TRUE(meldsShot) << "fewer than two melds on the table";
    EXPECT_GT(chosen, 0);
    EXPECT_GT(discards, 0);
    std::cout << "Remi through the mouse: " << games << " games, " << laidDown << " lay-downs, " << chosen
              << " cards chosen, " << discards << " discards, " << app->Frames()->Frames() << " frames\n";
}

}  // namespace
}  // namespace cardroom
