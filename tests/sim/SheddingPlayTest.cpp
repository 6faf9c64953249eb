// Mau-Mau and Crazy Eights in the simulator: whole runs of every driver, in-process and through a real
// cardroomd, with the stacks agreed after every state and one point for each game's winner.
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "PlaySession.h"
#include "sim/RealServer.h"

namespace cardroom::test {
namespace {

const sim::PlayGame& Game(GameName name) {
    const sim::PlayGame* game = sim::FindPlayGame(name);
    EXPECT_NE(game, nullptr);
    return *game;
}

std::string Describe(GameName game, const sim::PlayOptions& options) {
    return std::string(game == GameName::Mau ? "mau " : "cre ") + std::to_string(options.Seats) + " seats, " +
           std::to_string(options.Devices) + " devices, driver " +
           std::to_string(static_cast<int>(options.Driver));
}

void ExpectCompleted(GameName game, const sim::PlayOptions& options, const sim::PlayResult& result) {
    const std::string what = Describe(game, options);
    EXPECT_EQ(result.Failure, "") << what;
    EXPECT_EQ(result.GamesCompleted, options.Games) << what;
    EXPECT_TRUE(result.Agreed) << what << "\n" << sim::Explain(result);
    EXPECT_EQ(result.Errors, 0) << what;
    EXPECT_EQ(std::accumulate(result.Points.begin(), result.Points.end(), std::int64_t{0}), options.Games)
        << what << ": one point for each game's winner";
}

TEST(SheddingPlay, EveryDriverCompletesGamesWithAgreedStacksAndOnePointPerGame) {
    struct Case {
        std::int32_t seats, devices;
        sim::DriverKind driver;
        std::int64_t games;
        std::int32_t seed = 2;
    };
    // Players who all name their most frequent suit can pass the eights (or jacks) round for ever once the
    // stock holds nothing else and each names a suit the next one lacks; with seed 2 Crazy Eights gets there
    // in the third game at four seats. The scripted players name another suit now and then, so it ends.
    const Case cases[] = {
        {4, 4, sim::DriverKind::Monkey, 3}, {2, 1, sim::DriverKind::Monkey, 4},
        {4, 2, sim::DriverKind::Bot, 3},    {2, 1, sim::DriverKind::Bot, 4},
        {2, 2, sim::DriverKind::Idle, 2},   {4, 1, sim::DriverKind::Idle, 2},
    };
    for (GameName game : {GameName::Mau, GameName::Cre})
        for (const Case& c : cases) {
            sim::PlayOptions options;
            options.Seats = c.seats;
            options.Devices = c.devices;
            options.Driver = c.driver;
            options.Games = c.games;
            options.Delay = {0, 0.05};
            options.Seed = c.seed;
            ExpectCompleted(game, options, sim::Play(Game(game), options));
        }
}

TEST(SheddingPlay, TheSameSeedPlaysTheSameGames) {
    for (GameName game : {GameName::Mau, GameName::Cre}) {
        sim::PlayOptions options;
        options.Seats = 4;
        options.Devices = 2;
        options.Games = 2;
        options.Driver = sim::DriverKind::Monkey;
        options.Delay = {0.01, 0.04};
        options.Seed = 11;
        std::ostringstream first, second;
        options.Trace = &first;
        const auto a = sim::Play(Game(game), options);
        options.Trace = &second;
        const auto b = sim::Play(Game(game), options);
        EXPECT_TRUE(a.Agreed) << sim::Explain(a);
        EXPECT_EQ(first.str(), second.str());
        EXPECT_EQ(a.Points, b.Points);
    }
}

TEST(SheddingPlay, DevicesPlayThroughARealServer) {
    RealServer server;
    ASSERT_FALSE(server.Url.empty());
    for (GameName game : {GameName::Mau, GameName::Cre}) {
        sim::PlayOptions options;
        options.Seats = 4;
        options.Devices = 2;
        options.Games = 1;
        options.Driver = sim::DriverKind::Monkey;
        options.Server = server.Url;
        ExpectCompleted(game, options, sim::Play(Game(game), options));
    }
}

}  // namespace
}  // namespace cardroom::test
