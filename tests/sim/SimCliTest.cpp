// cardroom-sim as a script runs it: arguments in, lines and an exit status out.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The status is the program's exit status, or -1 when the pipe could not be opened or the program
// did not exit normally.
struct SimRun {
    int status;
    std::string out;
};

// The arguments go to the shell as one unquoted string, which splits them at spaces. Error output
// is dropped, so out holds standard output alone and an empty out says nothing about error
// messages.
SimRun Sim(const std::string& arguments) {
    const std::string command = std::string(CARDROOM_SIM) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // The output has been read to its end by now. pclose waits for the command, and waiting before
    // reading could hang once the pipe was full.
    const int status = pclose(pipe);
    // A wait status packs more than the exit code, so it is unpacked here. The -1 matches none of
    // the statuses 0, 1 and 2 that the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Exact numbers pin the generator, since any change to it would alter every seeded run. The lowest
// 32-bit seed shares its first two values with seed 0 and differs only in the third, 1649316172
// against 1649316166, so three values are needed to tell them apart. A count of zero is valid and
// prints nothing.
TEST(SimRandom, PrintsOneValuePerLine) {
    EXPECT_EQ(Sim("random --seed 0 --count 3").out, "1559595546\n1755192844\n1649316166\n");
    EXPECT_EQ(Sim("random --seed 2000000000 --count 5 --max 52").out, "5\n51\n37\n37\n38\n");
    EXPECT_EQ(Sim("random --seed -2147483648 --count 3").out, "1559595546\n1755192844\n1649316172\n");
    const SimRun none = Sim("random --seed 1 --count 0");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
}

TEST(SimShuffle, PrintsTheShuffledDeckOnOneLine) {
    const SimRun run = Sim("shuffle --game tbl --seed 0");
    EXPECT_EQ(run.status, 0);
    // rfind from position 0 can match only at the very start, so a result of 0 means that the
    // output begins with this text.
    EXPECT_EQ(run.out.rfind("1-7 2-7 0-3 1-2 3-0 ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" 2-1 2-12 3-2 2-11\n"), std::string::npos) << run.out;
    std::istringstream words(run.out);
    // Start and end are compared by value and the middle only by number: 52 words separated by
    // white space.
    int count = 0;
    for (std::string w; words >> w;) ++count;
    EXPECT_EQ(count, 52);
    EXPECT_EQ(Sim("shuffle --game sdm --seed 0").out.rfind("0-6 2-8 2-7 0-7 ", 0), 0u);
}

// The list covers a missing and an unknown command, an unknown game or option, missing values and
// numbers out of range. 2147483648 is one above the largest 32-bit integer, and 12abc starts as a
// number but does not end as one. Standard output must stay empty, so a script never takes a
// refused call for a result.
TEST(SimArguments, BadArgumentsExitWithStatusTwo) {
    for (const char* bad :
         {"", "fly", "shuffle --game xyz --seed 1", "shuffle --game tbl --seed 2147483648",
          "shuffle --game tbl --seed 12abc", "shuffle --game tbl", "random --seed 1 --count -1",
          "random --seed 1 --count 3 --max -5", "random --seed x --count 1",
          "random --seed 1 --count 1 --colour red", "random --seed 1 --count"}) {
        const SimRun run = Sim(bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_EQ(run.out, "") << bad;
    }
}

TEST(SimPlay, ShortSevensRunsOfTheLongRunsShapePrintAnAgreedSummaryAndExitZero) {
    for (const char* args :
         {"play --game sdm --seats 4 --games 2 --devices 4 --driver monkey --delay-ms 0-50 --seed 3",
          "play --game sdm --seats 2 --games 2 --devices 1 --driver monkey --delay-ms 0-50 --seed 3"}) {
        const SimRun run = Sim(args);
        EXPECT_EQ(run.status, 0) << args;
        // One newline means one summary line, so a script can read the output as a single record.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        // Each field is searched for separately, so their order in the line is free.
        for (const char* field :
             {"\"agreed\":true", "\"errors\":0", "\"game\":\"sdm\"", "\"gamesCompleted\":2"})
            EXPECT_NE(run.out.find(field), std::string::npos) << args << ": " << run.out;
    }
}

TEST(SimPlay, LevelsBySeatEndTheSummaryWithEachSeatsLevelPointsAndWins) {
    const SimRun run = Sim("play --game sdm --seats 2 --games 2 --seed 5 --levels strong,classic");
    EXPECT_EQ(run.status, 0) << run.out;
    for (const char* field : {"\"levels\":[\"strong\",\"classic\"]", "\"points\":[", "\"wins\":["})
        EXPECT_NE(run.out.find(field), std::string::npos) << run.out;
    // Sevens gives a point to the winners only, so the wins are the points.
    const auto points = run.out.substr(run.out.find("\"points\":") + 9);
    // The offsets 9 and 7 are the lengths of the quoted names with their colons, so both texts
    // start at the opening bracket. They are compared up to the closing one, for example [1,1 with
    // [1,1.
    const auto wins = run.out.substr(run.out.find("\"wins\":") + 7);
    EXPECT_EQ(points.substr(0, points.find(']')), wins.substr(0, wins.find(']')));
}

// The numbers of a summary's array field, "wins":[3,1,3,1] as {3, 1, 3, 1}.
std::vector<long> Numbers(const std::string& summary, const std::string& field) {
    // Stays empty when the field is missing or its list has no numbers; callers check the size
    // before they index.
    std::vector<long> numbers;
    const std::size_t at = summary.find("\"" + field + "\":[");
    if (at == std::string::npos) return numbers;
    // The 4 stands for the two quotes, the colon and the bracket around the name, so the stream
    // starts at the first number.
    std::istringstream list(summary.substr(at + field.size() + 4));
    long number = 0;
    // Starts as a comma to let the first number in. For 3,1] the loop reads 3 and a comma, then 1
    // and the bracket, keeps both numbers and stops because the separator is no longer a comma.
    char separator = ',';
    while (separator == ',' && list >> number >> separator) numbers.push_back(number);
    return numbers;
}

// At four seats the teams are seats 0 and 2 against 1 and 3: a game the team wins is a win at both partners,
// and no seat wins a game its team lost (Tablanet's drawn games are won by nobody).
TEST(SimPlay, AtFourSeatsBothPartnersOfTheWinningTeamCountTheWin) {
    // With draws set, some games may have no winner, so the wins are only bounded by the number of
    // games.
    struct Case {
        const char* args;
        long games;
        bool draws;
    };
    for (const Case& c : {Case{"--game sdm --games 4 --levels strong,classic,strong,classic", 4, false},
                          Case{"--game tbl --games 3 --levels classic,classic,classic,classic", 3, true}}) {
        const SimRun run = Sim(std::string("play --seats 4 --seed 11 ") + c.args);
        EXPECT_EQ(run.status, 0) << run.out;
        const std::vector<long> wins = Numbers(run.out, "wins");
        ASSERT_EQ(wins.size(), 4u) << run.out;
        EXPECT_EQ(wins[0], wins[2]) << run.out;
        EXPECT_EQ(wins[1], wins[3]) << run.out;
        // Seats 0 and 1 stand for one team each, so their sum counts a won game once. Adding all
        // four seats would count it twice. It must be above zero, or a summary full of zeros would
        // pass where draws are allowed.
        EXPECT_GT(wins[0] + wins[1], 0) << run.out;
        if (c.draws)
            EXPECT_LE(wins[0] + wins[1], c.games) << run.out;
        else
            EXPECT_EQ(wins[0] + wins[1], c.games) << run.out;
    }
}

TEST(SimArguments, AnErrorIsOneLineOnStderr) {
    // The order of the redirections matters: error output is sent to the pipe first, and only then
    // is standard output discarded. The other way round both would be lost. Sim cannot be used
    // here because it drops error output.
    const std::string command = std::string(CARDROOM_SIM) + " shuffle --game xyz --seed 1 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    std::array<char, 512> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) err.append(buffer.data(), n);
    pclose(pipe);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("unknown game 'xyz'"), std::string::npos) << err;
}

}  // namespace

// A run needs game, seats and games, and each value must fit the others: no more devices than
// seats, a delay range that does not run backwards, and one level for each seat. With two seats,
// one level, three levels and a list ending in a comma are all refused. Zero games is an error
// here, while the random command accepts a count of zero.
TEST(SimPlay, BadArgumentsExitWithStatusTwo) {
    for (const char* bad :
         {"play --seats 2 --games 1", "play --game xyz --seats 2 --games 1",
          "play --game tbl --seats 3 --games 1", "play --game tbl --seats 2 --games 0",
          "play --game tbl --seats 2 --games 1 --devices 3",
          "play --game tbl --seats 4 --games 1 --devices 0",
          "play --game tbl --seats 2 --games 1 --driver fast",
          "play --game tbl --seats 2 --games 1 --delay-ms 50-10",
          "play --game tbl --seats 2 --games 1 --delay-ms x", "play --game tbl --seats 2 --games 1 --speed 2",
          "play --game tbl --seats 2", "play --game tbl --seats 2 --games 1 --bot-level expert",
          "play --game tbl --seats 2 --games 1 --levels strong",
          "play --game tbl --seats 2 --games 1 --levels strong,classic,strong",
          "play --game tbl --seats 2 --games 1 --levels strong,"}) {
        const SimRun run = Sim(bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_EQ(run.out, "") << bad;
    }
}

TEST(SimPlay, RemiPrintsOneSummaryLineAndExitsWithZeroWhenTheDevicesAgree) {
    const SimRun run =
        Sim("play --game rem --seats 4 --games 2 --devices 2 --driver monkey --delay-ms 0-50 --seed 4");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    for (const char* part :
         {"\"game\":\"rem\"", "\"gamesCompleted\":2", "\"agreed\":true", "\"errors\":0", "\"steps\":556"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << " in " << run.out;
}

TEST(SimWatch, TellsOneGameOfEachGameEndingWithItsScore) {
    const SimRun run = Sim("watch --seed 7");
    EXPECT_EQ(run.status, 0);
    // The search moves forward only, so the games must come in this order. If Sevens had no score,
    // the search would stop at Tablanet's, and the next look for the Tablanet title would start
    // too late and fail.
    std::size_t from = 0;
    for (const char* title : {"Sevens\n", "Tablanet\n", "Mau Mau\n", "Crazy Eights\n", "Remi\n"}) {
        const auto at = run.out.find(title, from);
        ASSERT_NE(at, std::string::npos) << title;
        const auto score = run.out.find("  Score: ", at);
        ASSERT_NE(score, std::string::npos) << title;
        from = score;
    }
}

TEST(SimReplay, ATraceReadsBackMoveByMoveAndAMissingOneIsRefused) {
    const std::string trace = testing::TempDir() + "sim-replay-trace.jsonl";
    // The replay below reads the file this run writes, so the test stops here if the run fails.
    ASSERT_EQ(Sim("play --game cre --seats 2 --devices 2 --games 1 --seed 7 --trace " + trace).status, 0);
    const SimRun run = Sim("replay " + trace + " --language Romanian");
    EXPECT_EQ(run.status, 0);
    // The title stays as it is while the lines after it follow the chosen language.
    EXPECT_EQ(run.out.rfind("Crazy Eights\nJocul 1: ", 0), 0u) << run.out.substr(0, 80);
    EXPECT_NE(run.out.find(" joacă "), std::string::npos);
    // A missing file name and an unknown language are bad arguments, status 2. A well-formed call
    // whose trace does not exist gives 1, so a script can tell the two apart.
    EXPECT_EQ(Sim("replay").status, 2);
    EXPECT_EQ(Sim("replay " + trace + " --language Klingon").status, 2);
    EXPECT_EQ(Sim("replay " + testing::TempDir() + "no-such-trace.jsonl").status, 1);
}
