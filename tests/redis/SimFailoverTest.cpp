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

class SimFailoverTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SimFailoverTest, FourDevicesOnTwoNodesFinishTheirGamesAndAgreeWhenTheFirstNodeIsKilledMidRun) {
    test::RedisProcess redis;
    const std::string store = "redis://" + redis.Address();
    auto a = NodeProcess(store);
    auto b = NodeProcess(store);
    const std::string tracePipe = redis.Folder() + "/trace";
    ASSERT_EQ(::mkfifo(tracePipe.c_str(), 0600), 0);
    SimProcess sim({"--game", GetParam(), "--seats", "4", "--devices", "4", "--games", std::to_string(Games),
                    "--speed", "1", "--seed", "7", "--server", a->url + "," + b->url},
                   tracePipe);
    // Node A goes once the first game has ended; the trace goes on to the end of the run.
    int ended = 0;
    int changesAfterKill = 0;
    std::int64_t step = 0;
    while (auto table = sim.NextChange(step)) {
        if (ended >= 1) ++changesAfterKill;
        // A game ends where the state goes back to its first value after the first step.
        if (table->contains("state") && (*table)["state"] == 0 && step > 0 && ++ended == 1) a->Kill(SIGKILL);
    }
    const Json summary = sim.Summary();
    EXPECT_EQ(sim.Wait(), 0) << summary.dump();
    ASSERT_GE(ended, 1) << "no game ended before the run did";
    EXPECT_GT(changesAfterKill, 0) << "the first device saw nothing after its node was killed";
    ASSERT_FALSE(summary.is_discarded());
    EXPECT_EQ(summary["gamesCompleted"], Games) << summary.dump();
    EXPECT_EQ(summary["agreed"], true) << summary.dump();
    EXPECT_EQ(summary["errors"], 0) << summary.dump();
}

// Node A stalls for longer than its lease: node B counts A's members as gone, and once A goes on it sends
// them off to join again, which they do.
TEST(SimStallTest, DevicesOfANodeThatStalledPastItsLeaseJoinAgainAndFinishTheirGames) {
    test::RedisProcess redis;
    const std::string store = "redis://" + redis.Address();
    auto a = NodeProcess(store);
    auto b = NodeProcess(store);
    const std::string tracePipe = redis.Folder() + "/trace";
    ASSERT_EQ(::mkfifo(tracePipe.c_str(), 0600), 0);
    SimProcess sim({"--game", "tbl", "--seats", "4", "--devices", "4", "--games", "2", "--speed", "1",
                    "--seed", "11", "--server", a->url + "," + b->url},
                   tracePipe);
    bool stalled = false;
    bool counted = false;
    int changesAfter = 0;
    std::int64_t step = 0;
    while (sim.NextChange(step)) {
        if (stalled) ++changesAfter;
        if (!stalled && step >= 10) {
            stalled = true;
            a->Pause(true);
            counted = b->AwaitLine("is gone: its members of");
            a->Pause(false);
        }
    }
    const Json summary = sim.Summary();
    EXPECT_EQ(sim.Wait(), 0) << summary.dump();
    ASSERT_TRUE(stalled) << "the run ended before its tenth step";
    EXPECT_TRUE(counted) << "node B never counted node A's members as gone";
    EXPECT_GT(changesAfter, 0) << "the first device saw nothing after its node went on";
    ASSERT_FALSE(summary.is_discarded());
    EXPECT_EQ(summary["gamesCompleted"], 2) << summary.dump();
    EXPECT_EQ(summary["agreed"], true) << summary.dump();
    EXPECT_EQ(summary["errors"], 0) << summary.dump();
}

INSTANTIATE_TEST_SUITE_P(Games, SimFailoverTest, ::testing::Values("sdm", "tbl", "mau", "cre", "rem"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace cardroom
