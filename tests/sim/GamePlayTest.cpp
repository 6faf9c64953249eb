// Every game in the simulator: whole runs of every driver, in-process and through a real cardroomd, with the
// stacks agreed after every state, no error line (an award that differs from the game's rule is one) and the
// points the game's rule hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "PlaySession.h"
#include "sim/PlayTwice.h"
#include "sim/RealServer.h"

namespace cardroom::test {
namespace {

using sim::DriverKind;

struct PlayRun {
    std::int32_t seats, devices;
    DriverKind driver;
    std::int64_t games;
    std::int32_t seed = 1;
};

// What a completed run of the game shows beyond agreement: its points, its steps.
using RunCheck = void (*)(const sim::PlayResult& result, const PlayRun& run);

// Every game hands out the deck's 22 card points and the 3 for more cards to the two teams.
void TablanetPoints(const sim::PlayResult& result, const PlayRun& run) {
    ASSERT_EQ(result.Points.size(), static_cast<std::size_t>(run.seats));
    std::int32_t total = 0;
    for (std::int32_t seat = 0; seat < std::min(run.seats, 2); ++seat) total += result.Points[seat];
    EXPECT_GE(total, 22 * run.games);
}

// Each game gives one point to every player of the winning team: one seat of two, two seats of four.
void SevensPoints(const sim::PlayResult& result, const PlayRun& run) {
    ASSERT_EQ(result.Points.size(), static_cast<std::size_t>(run.seats));
    EXPECT_EQ(std::accumulate(result.Points.begin(), result.Points.end(), std::int64_t{0}),
              run.games * run.seats / 2);
    // Partners win together.
    if (run.seats == 4) {
        EXPECT_EQ(result.Points[0], result.Points[2]);
        EXPECT_EQ(result.Points[1], result.Points[3]);
    }
}

// Every game costs the seats what their hands hold at its end and gives nothing: no total rises above
// nought, and partners share their team's score.
void RemiPoints(const sim::PlayResult& result, const PlayRun& run) {
    ASSERT_EQ(result.Points.size(), static_cast<std::size_t>(run.seats));
    for (std::int32_t points : result.Points) EXPECT_LE(points, 0);
    EXPECT_LT(std::accumulate(result.Points.begin(), result.Points.end(), std::int64_t{0}), 0)
        << "some seat was left with cards";
    if (run.seats == 4) {
        EXPECT_EQ(result.Points[0], result.Points[2]);
        EXPECT_EQ(result.Points[1], result.Points[3]);
    }
}

void OnePointPerGame(const sim::PlayResult& result, const PlayRun& run) {
    EXPECT_EQ(std::accumulate(result.Points.begin(), result.Points.end(), std::int64_t{0}), run.games)
        << "one point for each game's winner";
}

// Short versions of the long runs: monkeys with delays on several devices and on one, then the other
// drivers.
const std::vector<PlayRun> TablanetRuns{
    {4, 4, DriverKind::Monkey, 2, 1}, {2, 2, DriverKind::Monkey, 3, 1}, {4, 1, DriverKind::Monkey, 3, 1},
    {4, 4, DriverKind::Idle, 1, 1},   {2, 1, DriverKind::Idle, 3, 1},   {4, 2, DriverKind::Bot, 3, 1},
};
const std::vector<PlayRun> SevensRuns{
    {4, 4, DriverKind::Monkey, 4, 3}, {2, 1, DriverKind::Monkey, 6, 3}, {2, 2, DriverKind::Monkey, 3, 3},
    {4, 1, DriverKind::Idle, 1, 3},   {2, 1, DriverKind::Idle, 2, 3},   {4, 2, DriverKind::Bot, 3, 3},
};
const std::vector<PlayRun> RemiRuns{
    {4, 4, DriverKind::Monkey, 4, 4}, {2, 1, DriverKind::Monkey, 4, 4}, {2, 2, DriverKind::Bot, 3, 4},
    {4, 2, DriverKind::Bot, 3, 4},    {4, 2, DriverKind::Idle, 2, 4},   {2, 1, DriverKind::Idle, 3, 4},
};
// Players who all name their most frequent suit can pass the eights (or jacks) round for ever once the stock
// holds nothing else and each names a suit the next one lacks; with seed 2 Crazy Eights gets there in the
// third game at four seats. The scripted players name another suit now and then, so it ends.
const std::vector<PlayRun> SheddingRuns{
    {4, 4, DriverKind::Monkey, 3, 2}, {2, 1, DriverKind::Monkey, 4, 2}, {4, 2, DriverKind::Bot, 3, 2},
    {2, 1, DriverKind::Bot, 4, 2},    {2, 2, DriverKind::Idle, 2, 2},   {4, 1, DriverKind::Idle, 2, 2},
};

struct GameCase {
    const char* name;
    GameName game;
    const std::vector<PlayRun>* runs;
    PlayRun replayed;  // played twice with one seed
    PlayRun server;    // through a real cardroomd
    RunCheck check;
};

// Names the case in a test's description instead of its bytes.
void PrintTo(const GameCase& game, std::ostream* out) {
    *out << game.name;
}

// clang-format off
const GameCase Games[] = {
    {"Tablanet", GameName::Tbl, &TablanetRuns, {2, 2, DriverKind::Monkey, 1, 7}, {4, 2, DriverKind::Monkey, 1},
     TablanetPoints},
    {"Sevens", GameName::Sdm, &SevensRuns, {4, 2, DriverKind::Monkey, 1, 7}, {4, 4, DriverKind::Monkey, 2},
     SevensPoints},
    {"Remi", GameName::Rem, &RemiRuns, {2, 2, DriverKind::Monkey, 2, 11}, {4, 3, DriverKind::Monkey, 2},
     RemiPoints},
    {"Maumau", GameName::Mau, &SheddingRuns, {4, 2, DriverKind::Monkey, 2, 11}, {4, 2, DriverKind::Monkey, 1},
     OnePointPerGame},
    {"CrazyEights", GameName::Cre, &SheddingRuns, {4, 2, DriverKind::Monkey, 2, 11},
     {4, 2, DriverKind::Monkey, 1}, OnePointPerGame},
};
// clang-format on

class GamePlay : public ::testing::TestWithParam<GameCase> {
protected:
    static const sim::PlayGame& Game() {
        const sim::PlayGame* game = sim::FindPlayGame(GetParam().game);
        EXPECT_NE(game, nullptr);
        return *game;
    }
    static sim::PlayOptions Options(const PlayRun& run) {
        sim::PlayOptions options;
        options.Seats = run.seats;
        options.Devices = run.devices;
        options.Driver = run.driver;
        options.Games = run.games;
        options.Seed = run.seed;
        return options;
    }
    static std::string Describe(const PlayRun& run) {
        return std::to_string(run.seats) + " seats, " + std::to_string(run.devices) + " devices, driver " +
               std::to_string(static_cast<int>(run.driver));
    }
    static void ExpectCompleted(const sim::PlayResult& result, const PlayRun& run) {
        EXPECT_EQ(result.Failure, "");
        EXPECT_EQ(result.GamesCompleted, run.games);
        // Every device's stacks matched the room, with every card on the table, at every state.
        EXPECT_TRUE(result.Agreed) << sim::Explain(result);
        EXPECT_EQ(result.Errors, 0);
        GetParam().check(result, run);
    }
};

TEST_P(GamePlay, EveryDriverCompletesGamesWithAgreedStacksAndThePointsOfTheRules) {
    for (const PlayRun& run : *GetParam().runs) {
        SCOPED_TRACE(Describe(run));
        sim::PlayOptions options = Options(run);
        options.Delay = {0, 0.05};
        ExpectCompleted(sim::Play(Game(), options), run);
    }
}

TEST_P(GamePlay, TheSameSeedPlaysTheSameGames) {
    sim::PlayOptions options = Options(GetParam().replayed);
    options.Delay = {0.01, 0.04};
    const TwoRuns runs = PlayTwice(Game(), options);
    EXPECT_TRUE(runs.first.Agreed) << sim::Explain(runs.first);
    EXPECT_FALSE(runs.firstTrace.empty());
    EXPECT_EQ(runs.firstTrace, runs.secondTrace);
    EXPECT_EQ(runs.first.Points, runs.second.Points);
}

// Strong computer players beside classic ones, and a strong human seat played through the human path:
// the search is seeded from the room, so the run replays, and every move it makes is one the rules allow.
TEST_P(GamePlay, TheSameSeedPlaysTheSameStrongMovesWithAgreedStacks) {
    sim::PlayOptions options = Options(GetParam().replayed);
    // Two devices, each seat played by the bot driver, and two computer players.
    options.Seats = 4;
    options.Games = 1;
    options.Devices = 2;
    options.Driver = sim::DriverKind::Bot;
    options.Delay = {0.01, 0.04};
    options.Level = BotLevel::Strong;
    for (std::int32_t seat = 0; seat < options.Seats; ++seat)
        options.SeatLevels.push_back(seat % 2 == 0 ? BotLevel::Strong : BotLevel::Classic);
    const TwoRuns runs = PlayTwice(Game(), options);
    EXPECT_EQ(runs.first.Failure, "");
    EXPECT_EQ(runs.first.GamesCompleted, 1);
    EXPECT_TRUE(runs.first.Agreed) << sim::Explain(runs.first);
    EXPECT_EQ(runs.first.Errors, 0);
    EXPECT_NE(runs.firstTrace.find(R"("level":"strong")"), std::string::npos);
    EXPECT_EQ(runs.firstTrace, runs.secondTrace);
    EXPECT_EQ(runs.first.Wins, runs.second.Wins);
    EXPECT_EQ(runs.first.Wins.size(), static_cast<std::size_t>(options.Seats));
}

TEST_P(GamePlay, DevicesPlayThroughARealServer) {
    RealServer server;
    ASSERT_FALSE(server.Url.empty());
    const PlayRun& run = GetParam().server;
    sim::PlayOptions options = Options(run);
    options.Server = server.Url;
    ExpectCompleted(sim::Play(Game(), options), run);
}

INSTANTIATE_TEST_SUITE_P(Games, GamePlay, ::testing::ValuesIn(Games),
                         [](const ::testing::TestParamInfo<GameCase>& param) { return param.param.name; });

}  // namespace
}  // namespace cardroom::test
