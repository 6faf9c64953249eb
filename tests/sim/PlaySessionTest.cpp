// Simulated devices playing the small test game, in-process and against a real cardroomd on loopback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "FakeGame.h"
#include "PlaySession.h"
#include "sim/PlayTwice.h"
#include "sim/RealServer.h"

namespace cardroom::test {
namespace {

// A driver that only counts the frames it was asked to act in (the fake game's humans move by themselves).
class CountingDriver final : public sim::HumanDriver {
public:
    explicit CountingDriver(std::int64_t& acts) : _acts(acts) {}
    void Act() override { ++_acts; }

private:
    std::int64_t& _acts;
};

class PlaySessionTest : public ::testing::Test {
protected:
    sim::PlayGame Game() {
        sim::PlayGame game;
        game.Game = GameName::Tbl;
        game.InitialProperties = [] { return FakeGame::Props(); };
        game.MakeController = [] { return std::make_unique<FakeGame>(); };
        game.MakeDriver = [this](sim::DriverKind kind, GameBase&, SubtractiveRandom&) {
            kinds.push_back(kind);
            return std::make_unique<CountingDriver>(acts);
        };
        return game;
    }
    // Two devices play two four-seat games on the server, each sending at most `pace` messages a second (0:
    // unpaced); every game must end with the devices agreeing.
    sim::PlayResult PlayTwoGamesOn(const RealServer& server, int pace) {
        sim::PlayOptions options;
        options.Seats = 4;
        options.Devices = 2;
        options.Games = 2;
        options.Server = server.Url;
        options.MessagesPerSecond = pace;
        auto result = sim::Play(Game(), options);
        EXPECT_EQ(result.Failure, "");
        EXPECT_EQ(result.GamesCompleted, 2);
        EXPECT_TRUE(result.Agreed) << sim::Explain(result);
        return result;
    }
    static std::vector<nlohmann::json> Lines(const std::string& text) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<sim::DriverKind> kinds;
    std::int64_t acts = 0;
};

TEST_F(PlaySessionTest, DevicesShareARoomWithBotsAndAgreeOnEveryGame) {
    sim::PlayOptions options;
    options.Seats = 4;
    options.Devices = 2;
    options.Games = 3;
    options.Driver = sim::DriverKind::Monkey;
    options.Delay = {0, 0.05};
    std::ostringstream trace;
    options.Trace = &trace;
    const sim::PlayResult result = sim::Play(Game(), options);
    EXPECT_EQ(result.Failure, "");
    EXPECT_EQ(result.GamesCompleted, 3);
    EXPECT_TRUE(result.Agreed) << sim::Explain(result);
    EXPECT_EQ(result.Errors, 0);
    // The fake game gives every seat its number + 1 per game.
    EXPECT_EQ(result.Points, (std::vector<std::int32_t>{3, 6, 9, 12}));
    EXPECT_GT(result.SimulatedSeconds, 3 * FakeGame::MovesPerGame * 0.5);
    EXPECT_EQ(kinds, (std::vector<sim::DriverKind>{sim::DriverKind::Monkey, sim::DriverKind::Monkey}));
    EXPECT_GT(acts, 0);

    const auto lines = Lines(trace.str());
    ASSERT_GT(lines.size(), 2u);
    ASSERT_TRUE(lines[0].contains("initial"));
    EXPECT_EQ(lines[0]["initial"]["step"], 0);
    EXPECT_FALSE(lines[0]["initial"].contains("player3-ID")) << "a free seat has no key";
    int completed = 0;
    std::int32_t step = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].contains("changed")) << lines[i];
        const auto& changed = lines[i]["changed"];
        if (changed.contains("step")) {
            EXPECT_EQ(changed["step"], step + 1) << "the trace keeps the room's order";
            step = changed["step"];
        }
        completed += changed.contains("state") && changed["state"] == 0;
    }
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(step, result.Steps);
}

TEST_F(PlaySessionTest, TheSameSeedPlaysTheSameRun) {
    sim::PlayOptions options;
    options.Seats = 2;
    options.Devices = 2;
    options.Games = 2;
    options.Delay = {0.01, 0.04};
    options.Seed = 42;
    const TwoRuns runs = PlayTwice(Game(), options);
    EXPECT_TRUE(runs.first.Agreed) << sim::Explain(runs.first);
    EXPECT_EQ(runs.firstTrace, runs.secondTrace);
    EXPECT_EQ(runs.first.SimulatedSeconds, runs.second.SimulatedSeconds);
}

TEST_F(PlaySessionTest, OneDevicePlaysOfflineAmongBots) {
    sim::PlayOptions options;
    options.Seats = 4;
    options.Games = 2;
    options.Driver = sim::DriverKind::Idle;
    const auto result = sim::Play(Game(), options);
    EXPECT_EQ(result.Failure, "");
    EXPECT_EQ(result.GamesCompleted, 2);
    EXPECT_TRUE(result.Agreed) << sim::Explain(result);
    EXPECT_EQ(result.Points, (std::vector<std::int32_t>{2, 4, 6, 8}));
}

TEST_F(PlaySessionTest, AGameThatStandsStillFailsTheRun) {
    sim::PlayGame game = Game();
    // Every human holds his move for ever.
    game.MakeController = [] {
        auto fake = std::make_unique<FakeGame>();
        fake->HumanPaused = true;
        return fake;
    };
    sim::PlayOptions options;
    options.Seats = 2;
    options.Devices = 2;
    options.Games = 1;
    options.StallSeconds = 30;
    options.StallWallSeconds = 0;
    const auto result = sim::Play(game, options);
    EXPECT_NE(result.Failure.find("stood still"), std::string::npos) << result.Failure;
    EXPECT_EQ(result.GamesCompleted, 0);
    EXPECT_GT(result.Errors, 0);
}

// Holds the fake game's humans from the second game on.
class PausingDriver final : public sim::HumanDriver {
public:
    explicit PausingDriver(FakeGame& game) : _game(game) {}
    void Act() override {
        if (_game.EndsRun > 0) _game.HumanPaused = true;
    }

private:
    FakeGame& _game;
};

TEST_F(PlaySessionTest, ARunThatStopsEarlyStillCountsTheGamesAndStepsItsTraceHolds) {
    sim::PlayGame game = Game();
    game.MakeDriver = [](sim::DriverKind, GameBase& controller, SubtractiveRandom&) {
        return std::make_unique<PausingDriver>(dynamic_cast<FakeGame&>(controller));
    };
    sim::PlayOptions options;
    options.Seats = 2;
    options.Devices = 2;
    options.Games = 3;
    options.StallSeconds = 30;
    options.StallWallSeconds = 0;
    std::ostringstream trace;
    options.Trace = &trace;
    const auto result = sim::Play(game, options);
    EXPECT_NE(result.Failure.find("stood still"), std::string::npos) << result.Failure;
    EXPECT_EQ(result.GamesCompleted, 1);
    EXPECT_EQ(result.Points, (std::vector<std::int32_t>{1, 2}));
    std::int32_t lastStep = 0;
    for (const auto& line : Lines(trace.str()))
        if (line.contains("changed") && line["changed"].contains("step")) lastStep = line["changed"]["step"];
    EXPECT_GT(lastStep, 0);
    EXPECT_EQ(result.Steps, lastStep);
}

TEST_F(PlaySessionTest, ARunWhoseDevicesDisagreeSaysWhichDeviceAndWhatItLogged) {
    sim::PlayGame game = Game();
    // The second device counts a card that no stack of the room holds, so every check of its stacks fails.
    auto made = std::make_shared<int>(0);
    game.MakeController = [made] {
        auto fake = std::make_unique<FakeGame>();
        if ((*made)++ == 1) fake->CardsInPlay = 1;
        return fake;
    };
    sim::PlayOptions options;
    options.Seats = 2;
    options.Devices = 2;
    const auto result = sim::Play(game, options);
    EXPECT_EQ(result.Failure, "");
    EXPECT_FALSE(result.Agreed);
    ASSERT_EQ(result.Disagreements.size(), 1u) << sim::Explain(result);
    EXPECT_EQ(result.Disagreements[0].rfind("device1: ", 0), 0u) << result.Disagreements[0];
    EXPECT_NE(result.Disagreements[0].find("stack checks failed"), std::string::npos);
    ASSERT_FALSE(result.ErrorLines.empty());
    EXPECT_EQ(result.ErrorLines[0].rfind("device1: Stacks differ from the room at step ", 0), 0u)
        << result.ErrorLines[0];
    const std::string explanation = sim::Explain(result);
    EXPECT_NE(explanation.find(result.Disagreements[0] + "\n" + result.ErrorLines[0]), std::string::npos)
        << explanation;
}

TEST_F(PlaySessionTest, DevicesPlayThroughARealServer) {
    RealServer server;
    ASSERT_FALSE(server.Url.empty());
    sim::PlayOptions options;
    options.Seats = 4;
    options.Devices = 3;
    options.Games = 2;
    options.Server = server.Url;
    const auto result = sim::Play(Game(), options);
    EXPECT_EQ(result.Failure, "");
    EXPECT_EQ(result.GamesCompleted, 2);
    EXPECT_TRUE(result.Agreed) << sim::Explain(result);
    EXPECT_EQ(result.Errors, 0);
    EXPECT_EQ(result.Points, (std::vector<std::int32_t>{2, 4, 6, 8}));
}

// The devices write faster than this server takes messages from a connection (the fake game's bots move
// at once): what it refuses is sent again after a back-off, and every game is played to its end.
TEST_F(PlaySessionTest, DevicesThatWriteOverAServersRatePlayEveryGameToItsEnd) {
    RealServer server({"--max-messages-per-second", "10", "--max-errors-per-connection", "1000"});
    ASSERT_FALSE(server.Url.empty());
    const auto result = PlayTwoGamesOn(server, 0);
    EXPECT_EQ(result.Errors, 0);
    EXPECT_GT(result.RetriedRequests, 0u) << "the server refused some";
}

// Paced below the server's rate, the devices are never refused; with the server's default error budget a
// run that was refused often would be cut off.
TEST_F(PlaySessionTest, DevicesPacedToAServersRateAreNeverRefused) {
    RealServer server({"--max-messages-per-second", "20"});
    ASSERT_FALSE(server.Url.empty());
    const auto result = PlayTwoGamesOn(server, 10);
    EXPECT_EQ(result.RetriedRequests, 0u);
}

}  // namespace
}  // namespace cardroom::test
