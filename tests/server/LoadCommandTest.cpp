// cardroom-sim load against a server of the test: it must report every figure; how large they are is the
// benchmark's business, not a test's.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "WirePeer.h"

namespace cardroom {
namespace {

using test::TestServer;

std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    status = ::pclose(pipe);
    return out;
}

TEST(LoadCommand, ReportsRatesLatencyRefusalsAndTheServersMemoryPerRoomAndPerIdleConnection) {
    auto settings = TestServer::Settings();
    settings.limits.maxMessagesPerSecond = 100000;
    TestServer server(settings);
    int status = -1;
    const std::string out = RunCommand(std::string(CARDROOM_SIM) + " load --server " + server.url +
                                           " --rooms 3 --clients 4 --seconds 1 --idle 5 --server-pid " +
                                           std::to_string(::getpid()),
                                       status);
    EXPECT_EQ(status, 0) << out;
    for (const char* figure :
         {"3 rooms x 4 clients", "applied writes:", "deliveries:", "refused compare-and-sets:",
          "write to last delivery: p50", "memory per idle connection:", "memory per room:"})
        EXPECT_NE(out.find(figure), std::string::npos) << figure << "\n" << out;
    EXPECT_EQ(out.find("connections lost"), std::string::npos) << out;
    EXPECT_GT(server.server.Stats().appliedWrites, 0u);
}

TEST(LoadCommand, WaitsForEveryRoomToBeMadeAndStopsAtOnceNamingTheRefusalWhenOneCannotBe) {
    struct Case {
        std::size_t maxRooms;
        int status;
        const char* said;
    };
    for (const Case& c : {Case{8, 0, "applied writes:"}, Case{2, 1, "33008"}}) {
        auto settings = TestServer::Settings();
        settings.limits.maxMessagesPerSecond = 100000;
        settings.limits.maxRooms = c.maxRooms;
        TestServer server(settings);
        int status = -1;
        const std::string out = RunCommand(std::string(CARDROOM_SIM) + " load --server " + server.url +
                                               " --rooms 8 --clients 4 --seconds 1 2>&1",
                                           status);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_EQ(out.find("filled up"), std::string::npos) << out;
    }
}

TEST(LoadCommand, RefusesARunWithoutAServer) {
    int status = -1;
    const std::string out = RunCommand(std::string(CARDROOM_SIM) + " load --rooms 3 2>&1", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("missing option '--server'"), std::string::npos) << out;
}

}  // namespace
}  // namespace cardroom
