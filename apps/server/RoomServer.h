#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ServerSettings.h"

namespace cardroom::server {

// Counters of a running server, copied by the room thread after each batch of work (for tests, logs and
// load figures; slightly behind the truth while messages are in flight).
struct RoomServerStats {
    std::uint64_t connections = 0;
    std::uint64_t rooms = 0;
    std::uint64_t appliedWrites = 0;
    std::uint64_t refusedWrites = 0;  // compare-and-sets whose expected values did not hold
    std::uint64_t deliveries = 0;
    std::uint64_t refusedRequests = 0;
    std::uint64_t roomsExamined = 0;  // to build room-list views and join-random indexes
    std::uint64_t readingPauses = 0;  // connections whose reading waited for the room thread
};

// The room server: the room-service core on a thread of its own behind a WebSocket listener with its I/O
// threads. cardroomd runs one; the app embeds one on a loopback port when no server is configured.
class RoomServer {
public:
    // Where the server's log lines go (one per connection, room and error); by default stderr.
    using LogSink = std::function<void(std::string_view line)>;

    RoomServer();
    // Stops the server if it still runs.
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds and starts serving; returns the bound port (the chosen one for port 0). Throws
    // std::runtime_error when the address, the port or the certificate cannot be used.
    std::uint16_t Start(const ServerSettings& settings, LogSink log = nullptr);
    // Closes every connection with a closing handshake, lets the core see them go and ends the threads.
    void Stop();

    bool Running() const;
    // "ws://ADDRESS:PORT" or "wss://ADDRESS:PORT" of the running server.
    std::string Url() const;
    RoomServerStats Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace cardroom::server
