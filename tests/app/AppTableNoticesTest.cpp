// What a table tells the player, seen in the window: a refused move said briefly by the hand while the
// turn's time runs on, the result of a game with what made its points, the extra-action button saying what
// it does, and a suit picker left standing that names a suit by itself. Offline against the computer, on
// the stepped clock; a screenshot of each at 450×800 and 1280×800 is saved into the build folder.
#include <QColor>

#include "AppFixture.h"
#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Cards/Clickable.h"
#include "Catalogue/DeviceScene.h"
#include "Core/Lobby.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/CrazyEights/Game.h"
#include "Games/SheddingRules.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/Moves.h"
#include "Games/Tablanet/States/Play.h"
#include "RoomService/RoomService.h"
#include "UI/SuitDialog.h"

namespace cardroom {
namespace {

using test::FramesIn;

class AppTableNoticesTest : public test::AppFixture {
protected:
    // From the lobby: the game chosen, then "Play Against Computer" at four seats.
    void PlayAgainstTheComputer(const QString& key) {
        Click(QStringLiteral("Lobby") + key + QStringLiteral("Toggle"));
        Click(QStringLiteral("LobbyCreateOfflineRoomButton"));
        ASSERT_TRUE(FramesUntil(
            [] {
                return Rum::Players().size() == 4 && Rum::Me() && Rum::Me()->Hand &&
                       !Rum::Me()->Hand->Cards.empty();
            },
            FramesIn(60)));
    }
    template <class TGame>
    TGame& Game() const {
        for (const auto& game : app->Screens().Games())
            if (auto* found = dynamic_cast<TGame*>(game.get())) return *found;
        throw std::logic_error("no such game");
    }
    static bool Landed(const GameBase& game) {
        for (const CardStack* stack : game.Stacks())
            for (const Card* card : stack->Cards)
                if (card->InFlight()) return false;
        return true;
    }
    QQuickItem* CardItem(const Card& card) const {
        return ShownItem(QStringLiteral("Card-") + QString::fromStdString(card.Name()));
    }
};

TEST_F(AppTableNoticesTest, ARefusedCaptureIsSaidByTheHandWhileTheTurnTimeRunsOnAndTheMoveIsCorrectedInTime) {
    PlayAgainstTheComputer(QStringLiteral("Tbl"));
    auto& game = Game<Tablanet::Game>();
    // A turn of this device's human on which a hand card cannot take a board card.
    Card* hand = nullptr;
    Card* board = nullptr;
    const auto findRefusal = [&] {
        if (!game.HumanTurn() || !Landed(game)) return false;
        for (Card* own : Rum::Me()->Hand->Cards)
            for (Card* lying : game.Board->Cards)
                if (!Tablanet::Moves::IsLegalTake(own->Id(), {lying->Id()})) {
                    hand = own;
                    board = lying;
                    return true;
                }
        return false;
    };
    ASSERT_TRUE(FramesUntil(findRefusal, FramesIn(120)));
    const std::int32_t step = game.Step();
    Click(CardItem(*board));
    ASSERT_TRUE(FramesUntil([&] { return game.HumanTurn()->SelectedBoardCards().size() == 1; }, FramesIn(2)));
    ClickCard(CardItem(*hand));
    QQuickItem* notice = Item(QStringLiteral("MoveNotice"));
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return notice->isVisible(); }, FramesIn(2)));
    {
        DeviceScope scope(app->Device());
        EXPECT_EQ(game.MoveNotice.Value(), "Move not allowed: wrong sum");
        EXPECT_TRUE(game.Timer.Running()) << "the turn's time runs on";
    }
    EXPECT_EQ(ShownItem(QStringLiteral("AlertView")), nullptr) << "no dialog stands over the board";
    // By the hand, below the board.
    const QRectF said = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()));
    QQuickItem* boardPlace = ShownItem(QStringLiteral("BoardPlace"));
    EXPECT_GE(
        said.top(),
        boardPlace->mapRectToScene(QRectF(0, 0, boardPlace->width(), boardPlace->height())).bottom() - 2);
    ShotBothSizes(QStringLiteral("app-move-not-allowed"));

    // The player corrects the move at once: the board card let go, the hand card given.
    Click(CardItem(*board));
    ASSERT_TRUE(FramesUntil(
        [&] { return game.HumanTurn() && game.HumanTurn()->SelectedBoardCards().empty(); }, FramesIn(2)));
    ClickCard(CardItem(*hand));
    ASSERT_TRUE(FramesUntil([&] { return game.Step() != step; }, FramesIn(5)))
        << "the corrected move is made";
    EXPECT_TRUE(FramesUntil([&] { return !notice->isVisible(); }, FramesIn(Notice::DefaultVisibleTime + 0.5)))
        << "the notice closes by itself";
}

TEST_F(AppTableNoticesTest,
       AtTheEndOfAGameTheResultShowsTheWinnerEverySidesPointsAndTotalsAndTablanetsBreakdown) {
    PlayAgainstTheComputer(QStringLiteral("Tbl"));
    auto& game = Game<Tablanet::Game>();
    // The human lets the timer play for him; the computer players play theirs.
    QQuickItem* panel = Item(QStringLiteral("ResultPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return game.Result.ActiveSelf(); }, FramesIn(720)));
    ASSERT_TRUE(FramesUntil([&] { return panel->isVisible(); }, FramesIn(1)));
    QString title;
    std::vector<QString> details;
    {
        DeviceScope scope(app->Device());
        title = QString::fromStdString(game.Result.TitleText.Value());
        for (const ResultRow& row : game.Result.Rows)
            if (row.ActiveSelf()) details.push_back(QString::fromStdString(row.Detail.Value()));
    }
    EXPECT_TRUE(title.startsWith(QStringLiteral("Winner: ")) || title == QStringLiteral("No winner"))
        << title.toStdString();
    ASSERT_EQ(details.size(), 2u) << "one row per team";
    for (const QString& detail : details) {
        EXPECT_TRUE(detail.contains(QStringLiteral("Cards: "))) << detail.toStdString();
        EXPECT_TRUE(detail.contains(QStringLiteral("Tablas: "))) << detail.toStdString();
        EXPECT_TRUE(detail.contains(QStringLiteral("Most cards: "))) << detail.toStdString();
    }
    EXPECT_EQ(ShownItem(QStringLiteral("ResultTitle"))->property("text").toString(), title);
    ShotBothSizes(QStringLiteral("app-result-tablanet"));
    // It goes by itself, and the next game is dealt as always.
    EXPECT_TRUE(FramesUntil([&] { return !panel->isVisible(); }, FramesIn(ResultPanel::VisibleTime + 0.5)));
}

TEST_F(AppTableNoticesTest, TheActionButtonSaysWhatItDoesAndASuitPickerLeftStandingNamesTheSuitHeldMost) {
    {
        // The fast speed keeps the wait for an eight short.
        DeviceScope scope(app->Device());
        Lobby::Instance()->FastSpeedToggle.SetIsOn(true);
    }
    PlayAgainstTheComputer(QStringLiteral("Cre"));
    auto& game = Game<CrazyEights::Game>();
    bool captionSeen = false;
    std::optional<CardSuit> expected;
    const std::uint64_t endFrame = app->Frames()->Frames() + FramesIn(720);
    // Plays an eight as soon as one may be played, otherwise the last acceptable card or the button.
    while (!expected && app->Frames()->Frames() < endFrame) {
        ASSERT_TRUE(FramesUntil([&] { return game.AltActionButton.ActiveInHierarchy() && Landed(game); },
                                FramesIn(120)));
        QQuickItem* target = nullptr;
        std::int32_t step = 0;
        {
            DeviceScope scope(app->Device());
            step = game.Step();
            Card* card = nullptr;
            for (Card* held : Rum::Me()->Hand->Cards)
                if (held->GetBehaviour<Clickable>() && (!card || held->Rank() == CardRank::Eight))
                    card = held;
            if (card && card->Rank() == CardRank::Eight) {
                std::vector<CardId> hand;
                for (const Card* held : Rum::Me()->Hand->Cards) hand.push_back(held->Id());
                expected = Shedding::MostFrequentSuit(hand);
            }
            target = card ? CardItem(*card) : ShownItem(QStringLiteral("AltActionButton"));
        }
        // The button says whether it draws or, with nothing left to draw, passes.
        QQuickItem* caption = ShownItem(QStringLiteral("AltActionCaptionText"));
        ASSERT_NE(caption, nullptr);
        const QString said = caption->property("text").toString();
        EXPECT_TRUE(said == QStringLiteral("Draw") || said == QStringLiteral("Pass")) << said.toStdString();
        if (!captionSeen) ShotBothSizes(QStringLiteral("app-action-caption"));
        captionSeen = true;
        ASSERT_NE(target, nullptr);
        if (target->objectName() == QStringLiteral("AltActionButton"))
            Click(target);
        else
            ClickCard(target);
        ASSERT_TRUE(FramesUntil(
            [&] {
                SuitDialog* picker = SuitDialog::ExistingInstance();
                return game.Step() != step || (picker && picker->ActiveInHierarchy());
            },
            FramesIn(30)));
    }
    ASSERT_TRUE(expected) << "no eight came to be played in time";
    QQuickItem* picker = Item(QStringLiteral("SuitPanel"));
    ASSERT_TRUE(FramesUntil([&] { return picker->isVisible(); }, FramesIn(2)));
    const std::int32_t pickerStep = [&] {
        DeviceScope scope(app->Device());
        return game.Step();
    }();
    ShotBothSizes(QStringLiteral("app-suit-picker-timing"));
    // Its own turn time shows, and when it is up the suit is named without a click.
    QQuickItem* timer = ShownItem(QStringLiteral("TurnTimer"));
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !picker->isVisible(); }, FramesIn(game.TurnTime + 1.0)))
        << "the table does not wait for ever";
    // The suit travels with the eight, as a click would have sent it.
    const auto room = [] { return RoomService::Instance().RoomProperties(); };
    ASSERT_TRUE(FramesUntil(
        [&] {
            const PropertyTable props = room();
            return props.GetInt(GameBase::PropStep) > pickerStep &&
                   props.GetInt(GameBase::PropState) == static_cast<int>(CrazyEights::State::DroppedEight);
        },
        FramesIn(2)));
    DeviceScope scope(app->Device());
    EXPECT_EQ(room().GetInt(CrazyEights::Game::PropChosenSuit), static_cast<std::int32_t>(*expected));
}

}  // namespace
}  // namespace cardroom
