// Remi played by simulated devices through the human path, in-process and against a real cardroomd.
#include <gtest/gtest.h>

#include <sstream>

#include "PlaySession.h"
#include "sim/RealServer.h"

namespace cardroom::test {
namespace {

const sim::PlayGame& Remi() {
    const sim::PlayGame* game = sim::FindPlayGame(GameName::Rem);
    EXPECT_NE(game, nullptr);
    return *game;
}

// Every game takes the whole deck and the board's card, one per Take and Took, then the Take that finds
// nothing, after its Start and Shuffle.
std::int32_t StepsPerGame(std::int32_t seats) {
    // At two seats this is 52 - 20 - 1 = 31 cards, at four 52 - 28 - 1 = 23, which makes 2 + 2 *
    // 23 + 1 = 49 steps.
    const std::int32_t taken = 52 - (seats == 2 ? 10 : 7) * seats - 1;
    return 2 + 2 * taken + 1;
}

// The name only labels failures; seats and games alone decide how many steps the run is expected
// to have.
struct RunCase {
    const char* name;
    std::int32_t seats;
    std::int32_t devices;
    sim::DriverKind driver;
    std::int64_t games;
};

// The expected step count takes no account of the driver or the number of devices, so players who
// never choose must still bring each game to its full length. The checks are non-fatal, so a case
// that fails does not keep the later ones from running.
TEST(RemiPlay, DevicesWithEveryDriverAgreeOnEveryGameAndKeepTheDeckWhole) {
    for (const RunCase& c : {RunCase{"four devices of monkeys", 4, 4, sim::DriverKind::Monkey, 4},
                             RunCase{"one device offline", 2, 1, sim::DriverKind::Monkey, 4},
                             RunCase{"players who make sensible choices", 2, 2, sim::DriverKind::Bot, 3},
                             RunCase{"players who never choose", 4, 2, sim::DriverKind::Idle, 2}}) {
        SCOPED_TRACE(c.name);
        sim::PlayOptions options;
        options.Seats = c.seats;
        options.Devices = c.devices;
        options.Games = c.games;
        options.Driver = c.driver;
        options.Delay = {0, 0.05};
        options.Seed = 4;
        const sim::PlayResult result = sim::Play(Remi(), options);
        EXPECT_EQ(result.Failure, "");
        EXPECT_EQ(result.GamesCompleted, c.games);
        EXPECT_TRUE(result.Agreed) << sim::Explain(result);
        EXPECT_EQ(result.Errors, 0);
        EXPECT_EQ(result.Steps, c.games * StepsPerGame(c.seats));
    }
}

// One options object serves both runs and only the trace stream is swapped between them. Comparing
// the whole traces catches a run that goes another way in the middle and still ends with the same
// result.
TEST(RemiPlay, TheSameSeedPlaysTheSameRun) {
    sim::PlayOptions options;
    options.Seats = 2;
    options.Devices = 2;
    options.Games = 2;
    options.Driver = sim::DriverKind::Monkey;
    options.Delay = {0.01, 0.04};
    options.Seed = 11;
    std::ostringstream first, second;
    options.Trace = &first;
    const auto a = sim::Play(Remi(), options);
    options.Trace = &second;
    const auto b = sim::Play(Remi(), options);
    EXPECT_TRUE(a.Agreed) << sim::Explain(a);
    EXPECT_EQ(first.str(), second.str());
}

// The server object lives to the end of the test, so it outlasts the run that connects to it. An
// empty Url ends the test before any device tries to play.
TEST(RemiPlay, DevicesPlayThroughARealServer) {
    RealServer server;
    ASSERT_FALSE(server.Url.empty());
    sim::PlayOptions options;
    options.Seats = 4;
    options.Devices = 3;
    options.Games = 2;
    options.Driver = sim::DriverKind::Monkey;
    options.Server = server.Url;
    const auto result = sim::Play(Remi(), options);
    EXPECT_EQ(result.Failure, "");
    EXPECT_EQ(result.GamesCompleted, 2);
    EXPECT_TRUE(result.Agreed) << sim::Explain(result);
    EXPECT_EQ(result.Errors, 0);
}

}  // namespace
}  // namespace cardroom::test
