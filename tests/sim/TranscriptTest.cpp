// The transcript of a trace: one seeded game against its checked-in text, and every move of every game told.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "Catalogue/GameCatalogue.h"
#include "PlaySession.h"
#include "Transcript.h"

namespace cardroom::test {
namespace {

// Plays on two devices and returns the whole trace as text, one JSON object per line. The stream
// is local, which is enough because the text is copied out after Play has returned.
std::string PlayedTrace(GameName game, std::int32_t seats, sim::DriverKind driver, std::int32_t seed) {
    sim::PlayOptions options;
    options.Seats = seats;
    options.Devices = 2;
    options.Driver = driver;
    options.Seed = seed;
    std::stringstream trace;
    options.Trace = &trace;
    const sim::PlayResult result = sim::Play(*sim::FindPlayGame(game), options);
    EXPECT_TRUE(result.Failure.empty()) << sim::Explain(result);
    return trace.str();
}

std::string Transcript(const std::string& trace) {
    std::istringstream in(trace);
    std::ostringstream out;
    sim::PrintTranscript(in, out);
    return out.str();
}

TEST(Transcript, ASeededTablanetGameReadsAsItsCheckedInTranscript) {
    // The macro must expand to a quoted string, because the compiler joins it to the file name
    // that follows.
    std::ifstream file(CARDROOM_SIM_EXPECTED "/tablanet-seed-7.txt");
    ASSERT_TRUE(file) << "no expected transcript";
    std::stringstream expected;
    // Copies the file whole, line ends included, so the comparison below is exact down to the last
    // newline. A change in the play, the trace or the wording needs new expected text.
    expected << file.rdbuf();
    EXPECT_EQ(Transcript(PlayedTrace(GameName::Tbl, 2, sim::DriverKind::Bot, 7)), expected.str());
}

// The states each game's moves are written in: the players' own writes, one line each.
struct MoveStates {
    GameName Game;
    // Each game numbers its states in its own enum, so a number means something only together with
    // the game beside it.
    std::set<std::int32_t> States;
};

class EveryMove : public ::testing::TestWithParam<MoveStates> {};

// Counts the moves twice, once from the states written in the trace and once from the lines of its
// transcript, and expects the same total.
TEST_P(EveryMove, IsToldOnceForEveryMoveTheTraceWrites) {
    const MoveStates& game = GetParam();
    const std::string trace = PlayedTrace(game.Game, 4, sim::DriverKind::Monkey, 7002);
    std::istringstream lines(trace);
    std::size_t written = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto entry = nlohmann::json::parse(line);
        // The contains checks must come first: entry is const, and operator[] on a const JSON
        // object requires the key to exist.
        if (entry.contains("changed") && entry["changed"].contains("state") &&
            game.States.count(entry["changed"]["state"].get<std::int32_t>()))
            ++written;
    }
    // Keeps the comparison at the end from passing on a trace with hardly any moves.
    ASSERT_GT(written, 10u);

    // Indented lines are the deal, the moves and the scores; the deal and the scores say what they are.
    std::istringstream told(Transcript(trace));
    std::size_t moves = 0;
    for (std::string line; std::getline(told, line);) {
        if (!line.starts_with("  ")) continue;
        // Moves are found by elimination, so an indented line of a new kind counts as a move until
        // its wording is added here. The patterns used with starts_with include the two leading
        // spaces because the line is not trimmed.
        const bool other = line.find(" is dealt ") != std::string::npos || line.starts_with("  Score: ") ||
                           line.starts_with("  On the table: ") ||
                           line.find(" took the round: ") != std::string::npos ||
                           line.find(" gets the cards left: ") != std::string::npos;
        if (!other) ++moves;
    }
    EXPECT_EQ(moves, written);
}

// Takes the state enum of any of the games; the cast is explicit because a scoped enum does not
// convert to an integer by itself.
std::int32_t S(auto state) {
    return static_cast<std::int32_t>(state);
}

// One row per game. The last argument names each test after its game code, and since GoogleTest
// needs unique names, a game can have only one row.
INSTANTIATE_TEST_SUITE_P(
    Transcript, EveryMove,
    ::testing::Values(MoveStates{GameName::Tbl, {S(Tablanet::State::Given), S(Tablanet::State::Taken)}},
                      MoveStates{GameName::Sdm, {S(Sevens::State::Played), S(Sevens::State::Surrended)}},
                      MoveStates{
                          GameName::Mau,
                          {S(Maumau::State::Dropped), S(Maumau::State::DroppedJack), S(Maumau::State::Passed),
                           S(Maumau::State::Surrended), S(Maumau::State::Taken)}},
                      MoveStates{GameName::Cre,
                                 {S(CrazyEights::State::Dropped), S(CrazyEights::State::DroppedEight),
                                  S(CrazyEights::State::Passed), S(CrazyEights::State::Taken)}},
                      MoveStates{GameName::Rem,
                                 {S(Remi::State::Took), S(Remi::State::LaidDown), S(Remi::State::LaidOff),
                                  S(Remi::State::Played)}}),
    [](const auto& row) { return std::string(GameCode(row.param.Game)); });

}  // namespace
}  // namespace cardroom::test
