// Sevens in the simulator: whole runs of every driver, and what the scripted humans do at the table.
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "Cards/Droppable.h"
#include "GameTable.h"
#include "Games/Sevens/Game.h"
#include "Games/Sevens/Props.h"
#include "PlaySession.h"
#include "Utils/SubtractiveRandom.h"
#include "sim/RealServer.h"

namespace cardroom::test {
namespace {

using Sevens::State;

const sim::PlayGame& Sevens() {
    const sim::PlayGame* game = sim::FindPlayGame(GameName::Sdm);
    EXPECT_NE(game, nullptr);
    return *game;
}

// Each game gives one point to every player of the winning team: one seat of two, two seats of four.
void ExpectOnePointPerWinner(const sim::PlayResult& result, std::int32_t seats, std::int64_t games,
                             const std::string& what) {
    // The size is asserted because the seats are indexed below. A fatal check returns from this
    // helper only, so the calling test goes on to its next case.
    ASSERT_EQ(result.Points.size(), static_cast<std::size_t>(seats)) << what;
    // Half the seats score in each game: 4 games at four seats make 4 * 4 / 2 = 8 points, 6 games
    // at two seats make 6.
    EXPECT_EQ(std::accumulate(result.Points.begin(), result.Points.end(), std::int64_t{0}), games * seats / 2)
        << what;
    // Partners win together.
    if (seats == 4) {
        // Partners sit opposite each other, 0 with 2 and 1 with 3, so their totals must match
        // whichever team won.
        EXPECT_EQ(result.Points[0], result.Points[2]) << what;
        EXPECT_EQ(result.Points[1], result.Points[3]) << what;
    }
}

TEST(SevensPlay, EveryDriverCompletesGamesWithAgreedStacksAndAPointForEveryWinner) {
    struct Case {
        std::int32_t seats, devices;
        sim::DriverKind driver;
        std::int64_t games;
    };
    // Short versions of the long runs: four devices at four seats and one device at two, monkeys with
    // delays; then the other drivers.
    const Case cases[] = {
        {4, 4, sim::DriverKind::Monkey, 4}, {2, 1, sim::DriverKind::Monkey, 6},
        {2, 2, sim::DriverKind::Monkey, 3}, {4, 1, sim::DriverKind::Idle, 1},
        {2, 1, sim::DriverKind::Idle, 2},   {4, 2, sim::DriverKind::Bot, 3},
    };
    for (const Case& c : cases) {
        sim::PlayOptions options;
        options.Seats = c.seats;
        options.Devices = c.devices;
        options.Driver = c.driver;
        options.Games = c.games;
        options.Delay = {0, 0.05};
        options.Seed = 3;
        const sim::PlayResult result = sim::Play(Sevens(), options);
        // The cases have no names, so this text goes into each message to tell which one failed.
        const std::string what =
            std::to_string(c.seats) + " seats, " + std::to_string(c.devices) + " devices";
        EXPECT_EQ(result.Failure, "") << what;
        EXPECT_EQ(result.GamesCompleted, c.games) << what;
        // Every device's stacks matched the room, with all 32 cards on the table, at every state.
        EXPECT_TRUE(result.Agreed) << what << "\n" << sim::Explain(result);
        // An award that differs from the piles is an error line of the device that saw it.
        EXPECT_EQ(result.Errors, 0) << what;
        ExpectOnePointPerWinner(result, c.seats, c.games, what);
    }
}

// The points are compared as well as the traces, so the results must repeat along with the
// recorded course of play.
TEST(SevensPlay, TheSameSeedPlaysTheSameGames) {
    sim::PlayOptions options;
    options.Seats = 4;
    options.Devices = 2;
    options.Driver = sim::DriverKind::Monkey;
    options.Delay = {0.01, 0.04};
    options.Seed = 7;
    std::ostringstream first, second;
    options.Trace = &first;
    const auto a = sim::Play(Sevens(), options);
    options.Trace = &second;
    const auto b = sim::Play(Sevens(), options);
    EXPECT_TRUE(a.Agreed) << sim::Explain(a);
    EXPECT_EQ(first.str(), second.str());
    EXPECT_EQ(a.Points, b.Points);
}

TEST(SevensPlay, DevicesPlayThroughARealServer) {
    RealServer server;
    ASSERT_FALSE(server.Url.empty());
    sim::PlayOptions options;
    options.Seats = 4;
    options.Devices = 4;
    options.Driver = sim::DriverKind::Monkey;
    options.Server = server.Url;
    options.Games = 2;
    const auto result = sim::Play(Sevens(), options);
    EXPECT_EQ(result.Failure, "");
    EXPECT_EQ(result.GamesCompleted, 2);
    EXPECT_TRUE(result.Agreed) << sim::Explain(result);
    EXPECT_EQ(result.Errors, 0);
    ExpectOnePointPerWinner(result, 4, 2, "a real server");
}

// One device's human among computer players, played by a driver, with a count of what happened on his turns.
class SevensDriverTest : public ::testing::Test {
protected:
    // The counts overlap. A turn that ends adds to plays or surrenders; continues counts some of
    // the plays, and timeouts some of both. A turn still open when the time is up is in turns
    // only.
    struct Seen {
        int turns = 0, plays = 0, continues = 0, surrenders = 0, timeouts = 0;
    };

    // Plays a two-seat game for the given simulated seconds and watches it from outside: the
    // Droppable on the board opens a turn, and the next Played or Surrended change in the device's
    // recorder closes it. The driver reports nothing itself, so the same counting works for every
    // kind.
    Seen PlayFor(sim::DriverKind kind, double seconds) {
        GameTable<Sevens::Game> table(GameName::Sdm);
        table.AddScreen(table.Add("human"));
        table.Open(2, table.RoomProps(Sevens::Props::Get(), 2, {1}));
        Sevens::Game& game = table.GameOf(0);
        SubtractiveRandom random(3);
        // The driver is made, run and destroyed inside With on the same device.
        auto driver = table.devices[0].With([&] { return Sevens().MakeDriver(kind, game, random); });
        Seen seen;
        // A negative value means that no turn is open. It is set to the current time when a turn
        // opens and put back when the turn's change is found.
        double turnStart = -1;
        bool deciding = false;
        // Index of the first recorded change not yet looked at. It lives outside the frame loop,
        // so each change is handled once though the list keeps growing.
        std::size_t changes = 0;
        const int frames = static_cast<int>(seconds / TableDevices::Frame);
        for (int i = 0; i < frames; ++i) {
            table.Step();
            table.devices[0].With([&] { driver->Act(); });
            const double now = table.devices[0].Now();
            // The Droppable can stay for many frames; the test on turnStart counts the turn only
            // on the first of them.
            if (game.Board->GetBehaviour<Droppable>() && turnStart < 0) {
                turnStart = now;
                // Kept from the opening of the turn, because the play it qualifies may be recorded
                // many frames later. A play counts as a continue only if the button was active at
                // this moment.
                deciding = game.AltActionButton.ActiveSelf();
                ++seen.turns;
            }
            // Read after the check for a new turn, so a change recorded in the frame where the
            // turn opened can still close it.
            const auto& recorded = table.RecorderOf(0).Changes;
            for (; changes < recorded.size(); ++changes) {
                const auto state = recorded[changes].GetInt("state");
                const bool played = state == static_cast<int>(State::Played);
                const bool surrendered = state == static_cast<int>(State::Surrended);
                // Changes with another state, or found while no turn is open, are passed over, but
                // the index still moves past them.
                if (turnStart < 0 || (!played && !surrendered)) continue;
                ++(played ? seen.plays : seen.surrenders);
                if (played && deciding) ++seen.continues;
                // A timeout is judged by the clock alone: the turn lasted at least TurnTime before
                // its change was seen.
                if (now - turnStart >= game.TurnTime) ++seen.timeouts;
                // Closing the turn here keeps a second change in the same frame from being counted
                // for it.
                turnStart = -1;
            }
        }
        // The driver was given references to the game and the random source, so it goes while both
        // still exist.
        table.devices[0].With([&] { driver.reset(); });
        EXPECT_EQ(game.Disagreements(), 0);
        return seen;
    }
};

// More than 40 turns are required first, so that zero timeouts cannot come from a table where
// hardly anything happened.
TEST_F(SevensDriverTest, TheBotDriverPlaysContinuesAndSurrendersWithoutLettingTheTimeRunOut) {
    const Seen seen = PlayFor(sim::DriverKind::Bot, 900);
    EXPECT_GT(seen.turns, 40);
    EXPECT_GT(seen.continues, 0);
    EXPECT_GT(seen.surrenders, 0);
    EXPECT_EQ(seen.timeouts, 0);
}

// Timeouts must occur yet stay below the plays, so the monkey has to let some turns lapse without
// behaving like the idle driver.
TEST_F(SevensDriverTest, TheMonkeyPlaysContinuesSurrendersAndLetsSomeTurnsTimeOut) {
    const Seen seen = PlayFor(sim::DriverKind::Monkey, 1800);
    EXPECT_GT(seen.turns, 60);
    EXPECT_GT(seen.continues, 0);
    EXPECT_GT(seen.surrenders, 0);
    EXPECT_GT(seen.timeouts, 0);
    EXPECT_LT(seen.timeouts, seen.plays);
}

// Each finished turn must have run its full time. With no continues allowed, a turn that began
// with the button active has to end in a surrender when nobody answers.
TEST_F(SevensDriverTest, TheIdleDriverLetsEveryTurnTimeOut) {
    const Seen seen = PlayFor(sim::DriverKind::Idle, 600);
    EXPECT_GT(seen.plays, 10);
    EXPECT_GT(seen.surrenders, 0);
    EXPECT_EQ(seen.timeouts, seen.plays + seen.surrenders);
    EXPECT_EQ(seen.continues, 0);
}

}  // namespace
}  // namespace cardroom::test
