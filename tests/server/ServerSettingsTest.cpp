/*
 * Checks how command-line words and environment variables become server settings: the defaults,
 * which source wins, how room name sets and store addresses are parsed, and what the usage text
 * shows. Environment lookups are answered from a map, so the tests neither depend on nor change
 * the real environment. Accepted input is judged by the resulting settings, refused input by the
 * text of the SettingsError thrown.
 */
#include "ServerSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace cardroom::server {
namespace {

// The lookup hands out pointers into the by-value map, so they are good only until this call
// returns. A name not in the map gives null, as getenv does for an unset variable.
ServerSettings Read(std::vector<std::string> words, std::map<std::string, std::string> environment = {}) {
    return ServerSettings::Read(words, [&](const char* name) -> const char* {
        auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
}

TEST(ServerSettings, WithoutSettingsTheServerListensOnLoopbackOnItsDocumentedPort) {
    const auto settings = Read({});
    EXPECT_EQ(settings.address, "127.0.0.1");
    EXPECT_EQ(settings.port, 7411);
    EXPECT_TRUE(settings.certificateFile.empty());
    EXPECT_EQ(settings.limits.maxFrameBytes, RoomServiceLimits{}.maxFrameBytes);
}

TEST(ServerSettings, EveryLimitComesFromTheEnvironmentOrTheCommandLineWhichWins) {
    // Room count and port are given twice: 7 beats 3 and 0 beats 8000. The keys limit and the name
    // characters come from the environment alone. Port 0 also shows that the lowest value is
    // accepted.
    const auto settings = Read({"--listen", "0.0.0.0", "--max-rooms", "7", "--port", "0"},
                               {{"CARDROOMD_MAX_ROOMS", "3"},
                                {"CARDROOMD_MAX_KEYS_PER_ROOM", "9"},
                                {"CARDROOMD_PORT", "8000"},
                                {"CARDROOMD_ROOM_NAME_CHARACTERS", "a-z0-9-"}});
    EXPECT_EQ(settings.address, "0.0.0.0");
    EXPECT_EQ(settings.port, 0);
    EXPECT_EQ(settings.limits.maxRooms, 7u);
    EXPECT_EQ(settings.limits.maxKeysPerRoom, 9u);
    // In a-z0-9- the last dash stands for itself, so table-7 passes; Table 7 fails on the capital
    // T and the space.
    EXPECT_TRUE(settings.AllowsRoomName("table-7"));
    EXPECT_FALSE(settings.AllowsRoomName("Table 7"));
}

TEST(ServerSettings, AStoreNamesItsRedisNodesAndNoStoreKeepsTheRoomsInMemory) {
    EXPECT_TRUE(Read({}).StoreNodes().empty());
    EXPECT_EQ(Read({"--store", "redis://10.0.0.5:6379,redis://10.0.0.6:6380"}).StoreNodes(),
              (std::vector<std::string>{"10.0.0.5:6379", "10.0.0.6:6380"}));
    // The brackets keep the address's own colons apart from the one before the port.
    EXPECT_EQ(Read({}, {{"CARDROOMD_STORE", "redis://[::1]:7000"}}).StoreNodes(),
              (std::vector<std::string>{"[::1]:7000"}));
}

TEST(ServerSettings, TheUsageNamesEverySettingWithItsDefault) {
    const std::string usage = ServerSettings::Usage();
    // Each part is searched for on its own, so a default in parentheses is not tied to its option.
    for (const char* part : {"--listen ADDRESS", "--port N", "(7411)", "--certificate FILE", "--key FILE",
                             "--max-frame-bytes BYTES", "(262144)", "--max-messages-per-second N",
                             "--max-errors-per-connection N", "--max-queued-bytes BYTES",
                             "--room-name-characters SET", "CARDROOMD_MAX_ROOMS"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(ServerSettings, AnUnusableSettingIsRefusedWithItsNameAndTheReason) {
    struct Case {
        std::vector<std::string> words;
        std::map<std::string, std::string> environment;
        const char* says;
    };
    // The expected text is matched as a part of the message. 65536 is one past the highest port,
    // and a bad number is reported under the name it was given by, option or variable.
    const Case cases[] = {
        {{"--port", "65536"}, {}, "--port must be a whole number from 0 to 65535, got '65536'"},
        {{"--port", "-1"}, {}, "--port must be a whole number"},
        {{"--max-rooms", "0"}, {}, "--max-rooms must be a whole number from 1"},
        {{"--max-frame-bytes", "12k"}, {}, "got '12k'"},
        {{}, {{"CARDROOMD_MAX_ROOMS", "many"}}, "CARDROOMD_MAX_ROOMS must be a whole number"},
        {{"--rooms", "3"}, {}, "unknown option '--rooms'"},
        {{"--port"}, {}, "'--port' needs a value"},
        {{"--certificate", "server.pem"}, {}, "--certificate and --key go together"},
        {{"--room-name-characters", "z-a"}, {}, "printable ASCII characters and ranges"},
        {{"--store", "memcache://a:1"}, {}, "--store takes redis://HOST:PORT"},
        {{"--store", "redis://a:1,b"}, {}, "'b' is not HOST:PORT"},
        {{}, {{"CARDROOMD_STORE", "redis://a:0"}}, "'a:0' is not HOST:PORT"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.words, c.environment);
            // Reached only when nothing was thrown; it records a failure and the loop goes on to
            // the next case.
            ADD_FAILURE() << c.says;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(ServerSettings, TheRoomListMatchmakingAndRoomThreadBoundsAreSettingsWithTheirDefaults) {
    const std::string usage = ServerSettings::Usage();
    for (const char* part :
         {"--max-lobby-bytes-per-room BYTES", "(1024)", "--max-room-list-entries N", "(200)",
          "--max-room-list-filters N", "--max-match-kinds N", "--max-pending-requests N", "(65536)",
          "--max-pending-per-connection N", "--request-cost-rooms N"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    const auto settings = Read({"--max-room-list-entries", "50", "--max-pending-per-connection", "8"},
                               {{"CARDROOMD_MAX_MATCH_KINDS", "3"}});
    EXPECT_EQ(settings.limits.maxRoomListEntries, 50u);
    EXPECT_EQ(settings.limits.maxPendingPerConnection, 8u);
    EXPECT_EQ(settings.limits.maxMatchKinds, 3u);
}

}  // namespace
}  // namespace cardroom::server
