#pragma once

// RoomServiceCore: the one implementation of the room service's semantics, without sockets or threads.
//
// For a transport (the WebSocket server, the in-process server):
// - Threads: the core is single-threaded. Call it from one thread or strand only; it never blocks and never
//   calls back into itself.
// - Connections: Open(sink, address) gives a ConnectionId for a new connection; when maxConnections are
//   open, or the address holds its share, the sink is sent Disconnected (ServiceFull or ShareUsed) and
//   Open gives nullopt. An empty address counts against no share (in-process connections). The sink receives
//   that connection's outgoing messages, in order, synchronously from inside
//   Open/Receive/Close/PublishRoomList of any connection. A sink must not call the core; queue instead.
//   A message sent to several connections is one shared object (encode it once).
// - Requests: Receive(id, message) feeds one decoded request. The core checks its meaning and the semantic
//   limits; a refused request is answered with RequestFailed (code and message) to that connection only and
//   changes nothing. Shape and type checks of the wire format, frame size and rate limits are the
//   transport's. Receive for an unknown or closed id is ignored.
// - Identities: the first request must be ConnectRequest {appVersion, id, resumeToken}; anything before it is
//   refused with InvalidState. The answer is Welcome {id, resumeToken}, then LobbyEntered and a full
//   RoomListUpdate. A connection claiming an id whose token the core knows (connected, held by a room it
//   dropped out of, or remembered) is refused with IdentityInUse unless it presents that token; with the
//   token, the old connection (if any) is sent Disconnected {ConnectionReplaced} and dropped, and the new one
//   is bound. The token is issued at the id's first connect and stays the same while the core knows the id;
//   keep it on the client for every later connect; the id itself is public. A connection that sends no
//   ConnectRequest within loginTimeoutSeconds is sent Disconnected {LoginTimeout} and dropped.
// - The end: Close(id) when the socket is gone (closed or lost). A member that was in a room counts as
//   dropped: the others see PlayerLeft {dropped: true}, and its place is held for it for the reconnection
//   window: nobody else can take it, and the id may take it up again by joining the room by name (even a
//   closed one). A room is kept while it has members or held places. When the window ends the place is free
//   and the room no longer holds the identity; an identity nothing holds any more keeps its token for
//   identityMemorySeconds, so that only the holder of the token can take it.
// - Time: the windows (reconnection, login, identity memory, the refusal budget) run on options.now. They end
//   when the core is next called; a server calls Tick() now and then so that they end while nobody sends.
//   After the core itself sends Disconnected (a resume took the identity over), the id is already closed:
//   flush what is queued, then close the socket; Close on it is a no-op.
// - Room list: by default every change is pushed at once to the lobby members of the same app version.
//   With publishRoomListAtOnce false, changes are gathered and sent on each PublishRoomList() call (a
//   server may call it a few times per second to coalesce). A member holds at most maxRoomListEntries
//   entries, the newest rooms that pass the filter it set (SetRoomListFilterRequest), and receives only the
//   entries added, changed or dropped; members with the same filter share each message.
// - Logging: options.log receives one line per connection, room and refusal.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "RoomService/RoomMessages.h"
#include "RoomService/RoomServiceLimits.h"

namespace cardroom {

class RoomStore;
class SharedRooms;

using ConnectionId = std::uint64_t;
using MessageSink = std::function<void(const ServerMessagePtr&)>;

struct RoomServiceCoreOptions {
    RoomServiceLimits limits;
    // Seeds the generator behind join-random choices and picked room names, so tests are deterministic.
    std::int32_t seed = 0;
    // Makes resume tokens; by default 128 bits from std::random_device, as hexadecimal text.
    std::function<std::string()> tokenSource;
    // The clock of the reconnection, login and memory windows, in seconds; the steady clock when empty.
    // Tests pass a simulated clock and move past a window without waiting.
    std::function<double()> now;
    // Room names the service picks come from the system's cryptographic generator rather than from the
    // seeded one, so that nobody can work out the next private room's name (servers on a network).
    bool secureRoomNames = false;
    bool publishRoomListAtOnce = true;
    // Where the rooms live, for this core alone; in this process's memory when null.
    std::shared_ptr<RoomStore> store;
    // Rooms that several processes serve: the shared store decides every change of a room and the core
    // keeps copies of the rooms its members are in (the store above then holds those copies). Its callbacks
    // must reach the core on the core's thread, followed by a Tick().
    std::shared_ptr<SharedRooms> shared;
    std::function<void(std::string_view line)> log;
};

// Counters for logs and load figures.
struct RoomServiceStats {
    std::uint64_t appliedWrites = 0;
    std::uint64_t refusedWrites = 0;  // compare-and-sets whose expected values did not hold
    std::uint64_t deliveries = 0;     // messages handed to sinks
    std::uint64_t refusedRequests = 0;
    // Rooms looked at to build a room-list view or a join-random index; a join-random by itself looks at
    // none.
    std::uint64_t roomsExamined = 0;
};

// The rooms, members, property tables, master clients, remote calls and room list of every app version.
class RoomServiceCore {
public:
    explicit RoomServiceCore(RoomServiceCoreOptions options = {});
    ~RoomServiceCore();
    RoomServiceCore(const RoomServiceCore&) = delete;
    RoomServiceCore& operator=(const RoomServiceCore&) = delete;

    std::optional<ConnectionId> Open(MessageSink sink, std::string address = {});
    void Receive(ConnectionId connection, ClientMessage message);
    void Close(ConnectionId connection);
    void PublishRoomList();
    // Ends what is due on the clock (logins, held places, remembered identities) with nobody sending.
    void Tick();

    const RoomServiceLimits& Limits() const;
    const RoomServiceStats& Stats() const;
    // The rooms the last Receive made the core look at or list for its sender: what the request cost
    // beyond its own handling, for a transport that weighs requests by their cost.
    std::uint64_t WorkOfLastRequest() const;
    std::size_t ConnectionCount() const;
    std::size_t RoomCount() const;
    // The room as a member would see it on joining, or nullopt (tests and diagnostics).
    std::optional<RoomSnapshot> FindRoom(std::string_view appVersion, std::string_view name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace cardroom
