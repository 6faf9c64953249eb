// Tablanet in the simulator: whole runs of every driver, and what the scripted humans do at the table.
#include <gtest/gtest.h>

#include <sstream>

#include "Games/Tablanet/States/Play.h"
#include "PlaySession.h"
#include "TablanetTable.h"
#include "UI/AlertDialog.h"
#include "Utils/SubtractiveRandom.h"
#include "sim/RealServer.h"

namespace cardroom::test {
namespace {

using Tablanet::State;

// Looks the game up under GameName::Tbl at each call. The function may share its name with the
// Tablanet namespace, because a name before :: is looked up among namespaces and types only, so
// Tablanet::State and Tablanet::Game still resolve.
const sim::PlayGame& Tablanet() {
    const sim::PlayGame* game = sim::FindPlayGame(GameName::Tbl);
    EXPECT_NE(game, nullptr);
    return *game;
}

TEST(TablanetPlay, EveryDriverCompletesGamesWithAgreedStacksAndPointsMatchingThePiles) {
    struct Case {
        std::int32_t seats, devices;
        sim::DriverKind driver;
        std::int64_t games;
    };
    const Case cases[] = {
        {4, 4, sim::DriverKind::Monkey, 2}, {2, 2, sim::DriverKind::Monkey, 3},
        {4, 1, sim::DriverKind::Monkey, 3}, {4, 4, sim::DriverKind::Idle, 1},
        {2, 1, sim::DriverKind::Idle, 3},   {4, 2, sim::DriverKind::Bot, 3},
    };
    for (const Case& c : cases) {
        sim::PlayOptions options;
        options.Seats = c.seats;
        options.Devices = c.devices;
        options.Driver = c.driver;
        options.Games = c.games;
        options.Delay = {0, 0.05};
        const sim::PlayResult result = sim::Play(Tablanet(), options);
        // Added to the expectations in the loop, since a failing line number alone would not tell
        // which row was being played.
        const std::string what =
            std::to_string(c.seats) + " seats, " + std::to_string(c.devices) + " devices";
        EXPECT_EQ(result.Failure, "") << what;
        EXPECT_EQ(result.GamesCompleted, c.games) << what;
        EXPECT_TRUE(result.Agreed) << what << "\n" << sim::Explain(result);
        // A seat whose award differs from its piles is an error line of the device that saw it.
        EXPECT_EQ(result.Errors, 0) << what;
        // Every game hands out the deck's 22 card points and the 3 for more cards to the two teams.
        std::int32_t total = 0;
        // With four seats only seats 0 and 1 are added up, one from each team, so that no team's
        // points count twice.
        for (std::int32_t seat = 0; seat < std::min(c.seats, 2); ++seat) total += result.Points[seat];
        // A lower bound: three games must give at least 66 points. The 3 for more cards would make
        // that 75, but they are left out, so a game that does not award them still passes.
        EXPECT_GE(total, 22 * c.games) << what;
    }
}

TEST(TablanetPlay, TheSameSeedPlaysTheSameGames) {
    sim::PlayOptions options;
    options.Seats = 2;
    options.Devices = 2;
    options.Driver = sim::DriverKind::Monkey;
    options.Delay = {0.01, 0.04};
    options.Seed = 7;
    std::ostringstream first, second;
    // Both runs use the same options object and differ only in the stream they write to, so a
    // difference between the texts comes from the play itself.
    options.Trace = &first;
    const auto a = sim::Play(Tablanet(), options);
    options.Trace = &second;
    const auto b = sim::Play(Tablanet(), options);
    EXPECT_TRUE(a.Agreed) << sim::Explain(a);
    EXPECT_EQ(first.str(), second.str());
    EXPECT_EQ(a.Points, b.Points);
}

TEST(TablanetPlay, DevicesPlayThroughARealServer) {
    RealServer server;
    // An assertion that ends the test here, so Play is never started with an empty server address.
    ASSERT_FALSE(server.Url.empty());
    sim::PlayOptions options;
    options.Seats = 4;
    options.Devices = 2;
    options.Driver = sim::DriverKind::Monkey;
    options.Server = server.Url;
    const auto result = sim::Play(Tablanet(), options);
    EXPECT_EQ(result.Failure, "");
    // Games is not set above, so this count rests on the default in PlayOptions.
    EXPECT_EQ(result.GamesCompleted, 1);
    EXPECT_TRUE(result.Agreed) << sim::Explain(result);
    EXPECT_EQ(result.Errors, 0);
}

// One device's human among computer players, played by a driver, with a count of what happened on his turns.
class TablanetDriverTest : public ::testing::Test {
protected:
    // Moves are counted only while a turn is open, and captures and timeouts are subsets of moves.
    // An alert counts once per showing, not once per frame.
    struct Seen {
        int turns = 0, moves = 0, alerts = 0, captures = 0, timeouts = 0;
    };

    // Steps the table frame by frame for the given stretch of simulated time, lets the driver act
    // on device 0, and works out the counts from outside by watching the game, the alert and the
    // recorded changes.
    Seen PlayFor(sim::DriverKind kind, double seconds) {
        TablanetTable table;
        table.AddScreen(table.Add("human"));
        table.Open(2, TablanetTable::RoomProps(2, {1}));
        Tablanet::Game& game = table.GameOf(0);
        // The fixed seed gives the driver the same random numbers in every run. It is declared
        // before the driver, which is handed a reference to it, and so outlives it.
        SubtractiveRandom random(3);
        auto driver = table.devices[0].With([&] { return Tablanet().MakeDriver(kind, game, random); });
        AlertDialog* alert = table.devices[0].With([] { return SharedDialogs::AlertDialog(); });
        Seen seen;
        // A negative value means that no turn is open; otherwise it holds the time of the frame in
        // which the turn was first seen.
        double turnStart = -1;
        bool alertShown = false;
        std::size_t changes = 0;
        const int frames = static_cast<int>(seconds / TableDevices::Frame);
        for (int i = 0; i < frames; ++i) {
            table.Step();
            table.devices[0].With([&] { driver->Act(); });
            const double now = table.devices[0].Now();
            // HumanTurn stays true over many frames, so the turn is counted only when none is
            // open. This comes before the changes are read, so that a move recorded in the same
            // frame can still be matched to its turn.
            if (game.HumanTurn() && turnStart < 0) {
                turnStart = now;
                ++seen.turns;
            }
            // Counts the step from hidden to shown: an alert that stays up for 40 frames adds one.
            if (alert->IsShown() && !alertShown) ++seen.alerts;
            alertShown = alert->IsShown();
            const auto& recorded = table.RecorderOf(0).Changes;
            // The index is kept between frames, so each recorded change is looked at once, even
            // when one frame brings several. Those skipped by the continue below are used up too.
            for (; changes < recorded.size(); ++changes) {
                const auto state = recorded[changes].GetInt("state");
                if (turnStart < 0 ||
                    (state != static_cast<int>(State::Given) && state != static_cast<int>(State::Taken)))
                    continue;
                ++seen.moves;
                if (state == static_cast<int>(State::Taken)) ++seen.captures;
                // With a TurnTime of 10, a turn first seen at 100 and written at 110 is a timeout,
                // while one written at 109.9 is not.
                if (now - turnStart >= game.TurnTime) ++seen.timeouts;
                // Closes the turn, so a further write does not count until HumanTurn opens the
                // next one.
                turnStart = -1;
            }
        }
        // The driver holds on to the game, so it is destroyed while the table still exists, and
        // inside With, as it was made.
        table.devices[0].With([&] { driver.reset(); });
        EXPECT_EQ(game.Disagreements(), 0);
        return seen;
    }
};

TEST_F(TablanetDriverTest, TheBotDriverCapturesWithoutARefusalAndNeverLetsTheTimeRunOut) {
    const Seen seen = PlayFor(sim::DriverKind::Bot, 600);
    EXPECT_GT(seen.turns, 20);
    EXPECT_GT(seen.captures, 5);
    EXPECT_EQ(seen.alerts, 0);
    EXPECT_EQ(seen.timeouts, 0);
}

TEST_F(TablanetDriverTest, TheMonkeyTriesIllegalCapturesCapturesSometimesAndLetsSomeTurnsTimeOut) {
    const Seen seen = PlayFor(sim::DriverKind::Monkey, 1800);
    EXPECT_GT(seen.turns, 30);
    EXPECT_GT(seen.alerts, 0);
    EXPECT_GT(seen.captures, 0);
    EXPECT_GT(seen.timeouts, 0);
    // Strictly fewer, so at least one move was made before its time ran out.
    EXPECT_LT(seen.timeouts, seen.moves);
}

TEST_F(TablanetDriverTest, TheIdleDriverLetsEveryTurnTimeOut) {
    const Seen seen = PlayFor(sim::DriverKind::Idle, 600);
    // Without this the equality below would also hold for a run with no moves at all, as 0 equals
    // 0.
    EXPECT_GT(seen.moves, 10);
    EXPECT_EQ(seen.timeouts, seen.moves);
    EXPECT_EQ(seen.alerts, 0);
}

}  // namespace
}  // namespace cardroom::test
