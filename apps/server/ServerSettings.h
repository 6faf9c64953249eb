#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "RoomService/RoomServiceLimits.h"

namespace cardroom::server {

// The port cardroomd listens on unless told otherwise.
inline constexpr std::uint16_t DefaultPort = 7411;

// A setting that cannot be used: one line on stderr, exit status 2.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything cardroomd can be told, from the environment (CARDROOMD_PORT ...) and the command line
// (--port ...); the command line wins.
struct ServerSettings {
    std::string address = "127.0.0.1";
    std::uint16_t port = DefaultPort;
    int threads = 0;  // I/O threads; 0: one per core beside the room thread, at most 8
    std::string certificateFile;
    std::string keyFile;
    int idleSeconds = 60;
    int roomListMilliseconds = 100;  // how often room-list changes are pushed to the lobby
    // The characters a room name may hold, as ASCII characters and ranges ("a-zA-Z0-9 _-"); empty: any
    // printable UTF-8.
    std::string roomNameCharacters;
    // Partial messages and unsent output of all connections together.
    std::size_t maxBufferedBytes = 256 * 1024 * 1024;
    // Where the rooms live: empty for this process's memory, or "redis://HOST:PORT[,HOST:PORT...]" for
    // rooms that every node given the same store serves.
    std::string store;
    std::size_t storeLogLength = 1000;  // entries each room's change log keeps for nodes that missed some
    int storeLeaseMilliseconds = 3000;  // a node whose lease runs out counts as gone, its members dropped
    RoomServiceLimits limits;
    bool help = false;

    // Reads `getenv` first, then the words after the program name.
    static ServerSettings Read(const std::vector<std::string>& words,
                               const std::function<const char*(const char*)>& getenv);
    static std::string Usage();

    // True when `name` holds only the characters roomNameCharacters allows.
    bool AllowsRoomName(std::string_view name) const;
    // The HOST:PORT addresses of a redis:// store; empty for the memory.
    std::vector<std::string> StoreNodes() const;
};

}  // namespace cardroom::server
