// What a player sees beyond the rules, on the drawn table: which own cards may be played, what a held
// Tablanet card can capture and why a capture is refused, the last move and the room's game log. Offline
// against the computer, on the stepped clock; screenshots of each go into the build folder, in landscape and
// in portrait.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include "Cards/Droppable.h"
#include "Games/CrazyEights/Game.h"
#include "Games/CrazyEights/Props.h"
#include "Games/GameLog.h"
#include "Games/Remi/Game.h"
#include "Games/Remi/Props.h"
#include "Games/Remi/States/Play.h"
#include "Games/Remi/States/Take.h"
#include "Games/Sevens/Game.h"
#include "Games/Sevens/Props.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/Moves.h"
#include "Games/Tablanet/Props.h"
#include "Games/Tablanet/States/Play.h"
#include "OfflineTableFixture.h"
#include "Platform/FrameDriver.h"
#include "UI/AlertDialog.h"
#include "UI/SharedDialogs.h"
#include "UI/SuitDialog.h"

namespace cardroom {
namespace {

using test::FramesIn;

class AppPlayersTest : public test::OfflineTableFixture {
protected:
    // Whether some shown text item under `root` reads `text`.
    static bool ShowsText(QQuickItem* root, const QString& text) {
        if (!root || !root->isVisible()) return false;
        if (root->property("text").toString() == text) return true;
        for (QQuickItem* child : root->childItems())
            if (ShowsText(child, text)) return true;
        return false;
    }
    // The drawn card's tint, as the table shows it over the card (none: drawn plainly).
    QColor Tint(const Card& card) const {
        QQuickItem* item = CardItem(card);
        if (!item || !item->property("tinted").toBool()) return {};
        const QObject* scene = item->property("item").value<QObject*>();
        return scene ? scene->property("color").value<QColor>() : QColor();
    }
    static bool Near(const QColor& shown, const Color& core) {
        return shown.isValid() && std::abs(shown.redF() - core.r) < 0.02 &&
               std::abs(shown.greenF() - core.g) < 0.02 && std::abs(shown.blueF() - core.b) < 0.02;
    }
    // The cards the core lets this device's human play now, after checking that the own hand draws exactly
    // those plainly and dims every other one grey; `dimmedSeen` is set once some card was dimmed.
    std::vector<Card*> CheckDimmedHand(bool& dimmedSeen) {
        std::vector<Card*> playable, hand;
        {
            DeviceScope scope(app->Device());
            playable = Playable();
            hand = Rum::Me()->Hand->Cards;
        }
        RunFrames(1);
        for (Card* card : hand) {
            const bool may = std::find(playable.begin(), playable.end(), card) != playable.end();
            EXPECT_EQ(Tint(*card).isValid(), !may) << card->Name();
            if (!may) {
                EXPECT_TRUE(Near(Tint(*card), Color::Grey())) << card->Name();
                dimmedSeen = true;
            }
        }
        return playable;
    }
    Tablanet::Play* WaitForTablanetTurn(Tablanet::Game& game) {
        EXPECT_TRUE(FramesUntil([&] { return game.HumanTurn() && Settled(game); }, FramesIn(90)));
        return game.HumanTurn();
    }
};

TEST_F(AppPlayersTest, ATablanetCardHeldMarksItsCapturesAndARefusedCaptureSaysWhy) {
    EnterOffline(GameName::Tbl, Tablanet::Props::Get(), 2);
    auto& game = Game<Tablanet::Game>();
    bool marked = false;
    bool refused = false;
    for (int turn = 0; turn < 12 && !(marked && refused); ++turn) {
        Tablanet::Play* play = WaitForTablanetTurn(game);
        ASSERT_NE(play, nullptr);
        Card* held = nullptr;
        std::vector<Card*> capturable;
        Card* wrongHand = nullptr;
        Card* wrongBoard = nullptr;
        {
            DeviceScope scope(app->Device());
            std::vector<CardId> board;
            for (const Card* card : game.Board->Cards) board.push_back(card->Id());
            for (Card* card : Rum::Me()->Hand->Cards) {
                // Every own card may be given: none is dimmed on the own turn.
                EXPECT_FALSE(Tint(*card).isValid()) << card->Name();
                const auto takes = Tablanet::Moves::CapturableBoardCards(card->Id(), board);
                if (!held && !takes.empty()) {
                    held = card;
                    for (std::size_t i : takes) capturable.push_back(game.Board->Cards[i]);
                }
                for (Card* other : game.Board->Cards)
                    if (!wrongHand && !Tablanet::Moves::IsLegalTake(card->Id(), {other->Id()})) {
                        wrongHand = card;
                        wrongBoard = other;
                    }
            }
        }
        if (held && !marked) {
            // Pressed and moved a little, the card is held: the cards it can take are marked until it is
            // let go again over its own hand.
            QQuickItem* item = CardItem(*held);
            ASSERT_NE(item, nullptr);
            const QPoint from = At(item, 0.22, 0.5);
            QTest::mousePress(app->Window(), Qt::LeftButton, {}, from);
            for (int step = 1; step <= 6; ++step) {
                QTest::mouseMove(app->Window(), from + QPoint(0, -6 * step));
                RunFrames(1);
            }
            ASSERT_TRUE(FramesUntil([&] { return !play->CapturableBoardCards().empty(); }, FramesIn(1)));
            for (Card* card : capturable)
                EXPECT_TRUE(Near(Tint(*card), Tablanet::Game::CapturableColor)) << card->Name();
            ShootBothWays(QStringLiteral("app-tablanet-capturable"));
            QTest::mouseMove(app->Window(), from);
            QTest::mouseRelease(app->Window(), Qt::LeftButton, {}, from);
            RunFrames(FramesIn(0.3));
            for (Card* card : capturable) EXPECT_FALSE(Near(Tint(*card), Tablanet::Game::CapturableColor));
            marked = true;
            if (game.HumanTurn() != play) continue;
        }
        if (wrongHand && !refused) {
            ClickCard(CardItem(*wrongBoard));
            ClickCard(CardItem(*wrongHand));
            ASSERT_TRUE(FramesUntil(
                [&] {
                    return ShowsText(ShownItem(QStringLiteral("MoveNotice")),
                                     QStringLiteral("Move not allowed: wrong sum"));
                },
                FramesIn(2)));
            ShootBothWays(QStringLiteral("app-tablanet-refused"));
            ClickCard(CardItem(*wrongBoard));
            refused = true;
        }
        // The turn goes on with a give of the first hand card.
        if (game.HumanTurn()) {
            Card* give = nullptr;
            {
                DeviceScope scope(app->Device());
                give = Rum::Me()->Hand->Cards.front();
            }
            ClickCard(CardItem(*give));
            ASSERT_TRUE(FramesUntil([&] { return !game.HumanTurn(); }, FramesIn(5)));
        }
    }
    EXPECT_TRUE(marked) << "no own card could capture anything in twelve turns";
    EXPECT_TRUE(refused);
}

TEST_F(AppPlayersTest, TheLastMoveAndTheGameLogShowEveryMoveOfTheSeededGameAsTheCoreTellsIt) {
    EnterOffline(GameName::Tbl, Tablanet::Props::Get(), 2);
    auto& game = Game<Tablanet::Game>();
    GameLog& log = app->Screens().GameLog();
    // Some turns of both seats: each own turn gives the first card.
    for (int turn = 0; turn < 6; ++turn) {
        ASSERT_NE(WaitForTablanetTurn(game), nullptr);
        Card* give = nullptr;
        {
            DeviceScope scope(app->Device());
            give = Rum::Me()->Hand->Cards.front();
        }
        ClickCard(CardItem(*give));
        ASSERT_TRUE(FramesUntil([&] { return !game.HumanTurn(); }, FramesIn(5)));
    }
    ASSERT_NE(WaitForTablanetTurn(game), nullptr);
    std::deque<std::string> lines;
    std::string lastMove;
    {
        DeviceScope scope(app->Device());
        lines = log.Lines();
        lastMove = log.LastMoveText.Value();
    }
    // The game's start and the cards the deal turned up, then one line per move: six of this seat's gives
    // and the other seat's moves.
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Game 1");
    EXPECT_TRUE(lines[1].starts_with("On the table: ")) << lines[1];
    const QRegularExpression move(
        QStringLiteral("^.+ (laid \\S+ on the table|captured .+ with \\S+(: tabla!)?)$"));
    int gives = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const QString line = QString::fromStdString(lines[i]);
        EXPECT_TRUE(move.match(line).hasMatch() || line.startsWith(QStringLiteral("On the table")))
            << lines[i];
        gives += line.contains(QStringLiteral(" laid ")) ? 1 : 0;
    }
    EXPECT_GE(gives, 6);

    QQuickItem* shownLast = ShownItem(QStringLiteral("LastMove"));
    if (!lastMove.empty()) {
        ASSERT_NE(shownLast, nullptr);
        EXPECT_EQ(shownLast->property("text").toString().toStdString(), lastMove);
        EXPECT_NE(lastMove.find(" captured "), std::string::npos);
    }
    EXPECT_EQ(ShownItem(QStringLiteral("GameLogPanel")), nullptr) << "closed until asked for";
    Click(QStringLiteral("GameLogButton"));
    ASSERT_TRUE(
        FramesUntil([&] { return ShownItem(QStringLiteral("GameLogPanel")) != nullptr; }, FramesIn(1)));
    QQuickItem* shownLog = ShownItem(QStringLiteral("GameLogText"));
    ASSERT_NE(shownLog, nullptr);
    const QStringList shown = shownLog->property("text").toString().split(QLatin1Char('\n'));
    ASSERT_EQ(static_cast<std::size_t>(shown.size()), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(shown[static_cast<int>(i)].toStdString(), lines[i]);
    ShootBothWays(QStringLiteral("app-game-log"));
}

TEST_F(AppPlayersTest, CrazyEightsDrawsThePlayableOwnCardsPlainlyAndDimsTheOthers) {
    EnterOffline(GameName::Cre, CrazyEights::Props::Get(), 2);
    auto& game = Game<CrazyEights::Game>();
    bool dimmedSeen = false;
    for (int turn = 0; turn < 20 && !dimmedSeen; ++turn) {
        ASSERT_TRUE(FramesUntil([&] { return game.AltActionButton.ActiveInHierarchy() && Settled(game); },
                                FramesIn(90)));
        const std::vector<Card*> playable = CheckDimmedHand(dimmedSeen);
        if (dimmedSeen) ShootBothWays(QStringLiteral("app-crazy-eights-dimmed"));
        // Play on: a playable card, else the extra action (draw or pass).
        const std::int32_t step = game.Step();
        if (!playable.empty())
            ClickCard(CardItem(*playable.back()));
        else
            Click(QStringLiteral("AltActionButton"));
        ASSERT_TRUE(FramesUntil(
            [&] {
                SuitDialog* picker = SuitDialog::ExistingInstance();
                if (picker && picker->ActiveInHierarchy()) Click(QStringLiteral("Suit-HeartButton"));
                return game.Step() != step;
            },
            FramesIn(30)));
    }
    EXPECT_TRUE(dimmedSeen) << "no own card was unplayable in twenty turns";
}

TEST_F(AppPlayersTest, SevensDimsTheCardsALeaderCannotContinueWith) {
    EnterOffline(GameName::Sdm, Sevens::Props::Get(), 2);
    auto& game = Game<Sevens::Game>();
    bool dimmedSeen = false;
    for (int turn = 0; turn < 40 && !dimmedSeen; ++turn) {
        ASSERT_TRUE(FramesUntil(
            [&] { return game.Board->GetBehaviour<Droppable>() && !Playable().empty() && Settled(game); },
            FramesIn(120)));
        // A leader may go on only with the round's rank or a Seven; every other card is dimmed meanwhile.
        const std::vector<Card*> playable = CheckDimmedHand(dimmedSeen);
        if (dimmedSeen) ShootBothWays(QStringLiteral("app-sevens-dimmed"));
        const std::int32_t step = game.Step();
        ClickCard(CardItem(*playable.front()));
        ASSERT_TRUE(FramesUntil([&] { return game.Step() != step; }, FramesIn(30)));
    }
    EXPECT_TRUE(dimmedSeen) << "no leader's turn with a card it could not continue with";
}

TEST_F(AppPlayersTest, RemiDimsTheWholeHandWhileACardIsTakenAndDrawsItPlainlyWhileMeldingAndDiscarding) {
    EnterOffline(GameName::Rem, Remi::Props::Get(), 2);
    auto& game = Game<Remi::Game>();
    // The hand's cards as drawn, and those a click plays; each checked against what the phase allows.
    const auto look = [&](bool mayPlay, const char* phase) {
        std::vector<Card*> playable, hand;
        {
            DeviceScope scope(app->Device());
            playable = Playable();
            hand = Rum::Me()->Hand->Cards;
        }
        RunFrames(1);
        ASSERT_FALSE(hand.empty());
        EXPECT_EQ(playable.size(), mayPlay ? hand.size() : 0u) << phase;
        for (Card* card : hand)
            if (mayPlay)
                EXPECT_FALSE(Tint(*card).isValid()) << phase << " " << card->Name();
            else
                EXPECT_TRUE(Near(Tint(*card), Color::Grey())) << phase << " " << card->Name();
    };
    // Taking: only the tops of the deck and the board may be chosen, not a card of the hand.
    ASSERT_TRUE(FramesUntil([&] { return game.HumanTurn() && Settled(game); }, FramesIn(90)));
    look(false, "taking");
    ShootBothWays(QStringLiteral("app-remi-dimmed"));
    ASSERT_NE(game.HumanTurn(), nullptr) << "the turn waits longer than the screenshots take";
    std::size_t held = 0;
    {
        DeviceScope scope(app->Device());
        held = Rum::Me()->Hand->Cards.size();
    }
    Click(QStringLiteral("AltActionButton"));
    // Melding and discarding: every card of the hand may be chosen.
    ASSERT_TRUE(FramesUntil(
        [&] { return game.HumanPlay() && Rum::Me()->Hand->Cards.size() == held + 1 && Settled(game); },
        FramesIn(30)));
    look(true, "melding");
    ShootBothWays(QStringLiteral("app-remi-plain"));
}

}  // namespace
}  // namespace cardroom
