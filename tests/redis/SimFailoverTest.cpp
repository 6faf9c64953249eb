// cardroom-sim play over two cardroomd processes on one Redis, one of them killed while the games go on.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RedisProcess.h"

namespace cardroom {
namespace {

using Json = nlohmann::json;
using test::NodeProcess;

constexpr int Games = 3;

// The simulator as a process of its own: its trace goes to a named pipe, which the test reads as the room's
// changes arrive at the first device (on the node that is killed), and its summary to a pipe read at the end.
class SimProcess {
public:
    SimProcess(std::vector<std::string> words, const std::string& tracePipe) {
        words.insert(words.begin(), {CARDROOM_SIM, "play"});
        words.insert(words.end(), {"--trace", tracePipe});
        _out = test::SpawnReadingOutput(std::move(words), test::Errors::Shown, _pid);
        // Opening a named pipe waits for its writer: the simulator opens its trace before it connects.
        if (_pid > 0) _trace = std::fopen(tracePipe.c_str(), "r");
    }
    ~SimProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
        if (_trace) std::fclose(_trace);
        if (_out) std::fclose(_out);
    }

    // The properties the next change of the trace wrote, with the room's "step" as it stands after it; none
    // once the simulator closed the trace.
    std::optional<Json> NextChange(std::int64_t& step) {
        char text[65536];
        while (_trace && std::fgets(text, sizeof text, _trace)) {
            const Json line = Json::parse(text, nullptr, false);
            if (line.is_discarded()) {
                ADD_FAILURE() << "not a line of the trace: " << text;
                return std::nullopt;
            }
            const bool changed = line.contains("changed");
            const Json& table = changed ? line["changed"] : line["initial"];
            if (table.contains("step") && table["step"].is_number()) step = table["step"];
            if (changed) return table;
        }
        return std::nullopt;
    }
    // The summary line, and the exit status.
    Json Summary() {
        std::string text;
        char buffer[4096];
        while (_out && std::fgets(buffer, sizeof buffer, _out)) text += buffer;
        return Json::parse(text, nullptr, false);
    }
    int Wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t _pid = 0;
    std::FILE* _out = nullptr;
    std::FILE* _trace = nullptr;
};

// One Redis and two nodes on it, for the simulator's four devices spread over them, the first on node A.
// The members are made in this order: the nodes need the store's address.
struct TwoNodes {
    // The run of `games` games of `game`, its trace read as it goes.
    std::unique_ptr<SimProcess> Play(const std::string& game, int games, int seed) {
        const std::string tracePipe = redis.Folder() + "/trace";
        EXPECT_EQ(::mkfifo(tracePipe.c_str(), 0600), 0);
        return std::make_unique<SimProcess>(
            std::vector<std::string>{"--game", game, "--seats", "4", "--devices", "4", "--games",
                                     std::to_string(games), "--speed", "1", "--seed", std::to_string(seed),
                                     "--server", a->url + "," + b->url},
            tracePipe);
    }

    test::RedisProcess redis;
    std::string store = "redis://" + redis.Address();
    std::unique_ptr<test::CardroomdProcess> a = NodeProcess(store);
    std::unique_ptr<test::CardroomdProcess> b = NodeProcess(store);
};

// Once the trace has ended: every game was played to its end, and the devices agree and saw no error.
void ExpectFinished(SimProcess& sim, int games) {
    const Json summary = sim.Summary();
    EXPECT_EQ(sim.Wait(), 0) << summary.dump();
    ASSERT_FALSE(summary.is_discarded());
    EXPECT_EQ(summary["gamesCompleted"], games) << summary.dump();
    EXPECT_EQ(summary["agreed"], true) << summary.dump();
    EXPECT_EQ(summary["errors"], 0) << summary.dump();
}

class SimFailoverTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SimFailoverTest, FourDevicesOnTwoNodesFinishTheirGamesAndAgreeWhenTheFirstNodeIsKilledMidRun) {
    TwoNodes nodes;
    auto sim = nodes.Play(GetParam(), Games, 7);
    // Node A goes once the first game has ended; the trace goes on to the end of the run.
    int ended = 0;
    int changesAfterKill = 0;
    std::int64_t step = 0;
    while (auto table = sim->NextChange(step)) {
        if (ended >= 1) ++changesAfterKill;
        // A game ends where the state goes back to its first value after the first step.
        if (table->contains("state") && (*table)["state"] == 0 && step > 0 && ++ended == 1)
            nodes.a->Kill(SIGKILL);
    }
    ASSERT_GE(ended, 1) << "no game ended before the run did";
    EXPECT_GT(changesAfterKill, 0) << "the first device saw nothing after its node was killed";
    ExpectFinished(*sim, Games);
}

// Node A stalls for longer than its lease: node B counts A's members as gone, and once A goes on it sends
// them off to join again, which they do.
TEST(SimStallTest, DevicesOfANodeThatStalledPastItsLeaseJoinAgainAndFinishTheirGames) {
    TwoNodes nodes;
    auto sim = nodes.Play("tbl", 2, 11);
    bool stalled = false;
    bool counted = false;
    int changesAfter = 0;
    std::int64_t step = 0;
    while (sim->NextChange(step)) {
        if (stalled) ++changesAfter;
        if (!stalled && step >= 10) {
            stalled = true;
            nodes.a->Pause(true);
            counted = nodes.b->AwaitLine("is gone: its members of");
            nodes.a->Pause(false);
        }
    }
    ASSERT_TRUE(stalled) << "the run ended before its tenth step";
    EXPECT_TRUE(counted) << "node B never counted node A's members as gone";
    EXPECT_GT(changesAfter, 0) << "the first device saw nothing after its node went on";
    ExpectFinished(*sim, 2);
}

INSTANTIATE_TEST_SUITE_P(Games, SimFailoverTest, ::testing::Values("sdm", "tbl", "mau", "cre", "rem"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace cardroom
