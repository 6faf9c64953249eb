#pragma once

#include <cstddef>
#include <cstdint>

namespace cardroom {

// The bounds that keep one client from hurting the others. The server exposes every field as a setting.
// RoomServiceCore enforces the semantic ones (names, counts, sizes of what a room stores and relays): a
// request over a bound is refused with BadRequest (or ServiceFull for the room and connection counts) and
// nothing of it is applied. The transport fields are the transport's to enforce; the core ignores them.
struct RoomServiceLimits {
    // Connections and rooms the service holds at once.
    std::size_t maxConnections = 100000;
    std::size_t maxRooms = 50000;

    // Names. Room names, identities and application versions must be valid UTF-8 without control
    // characters; lengths are in bytes.
    std::size_t maxRoomNameLength = 64;
    std::size_t maxIdentityLength = 64;
    std::size_t maxAppVersionLength = 32;
    std::size_t maxResumeTokenLength = 64;

    // Places per room; a room asking for 0 gets this many.
    std::int32_t maxPlayersPerRoom = 16;

    // What one room stores: keys, and bytes counted as RoomLimits::PropertyBytes counts them.
    std::size_t maxKeysPerRoom = 256;
    std::size_t maxBytesPerRoom = 64 * 1024;
    std::size_t maxKeyLength = 64;
    std::size_t maxStringLength = 4096;  // one string value, or one element of a string array
    std::size_t maxArrayLength = 256;    // elements of one string array
    std::size_t maxLobbyProperties = 32;
    // Bytes of a room's lobby-visible properties, counted like the room's own: every lobby member may
    // receive them, so they bound what one room adds to the room list.
    std::size_t maxLobbyBytesPerRoom = 1024;

    // The room list: the most entries a lobby member holds (the newest rooms that pass its filter), and how
    // many different filters (and kinds of join-random query) the service keeps indexed per application
    // version. A filter beyond them gets the unfiltered list; the least used query kind gives way.
    std::size_t maxRoomListEntries = 200;
    std::size_t maxRoomListFilters = 32;
    std::size_t maxMatchKinds = 16;

    // Remote calls.
    std::size_t maxMethodNameLength = 64;
    std::size_t maxCallArguments = 16;
    std::size_t maxCallBytes = 8 * 1024;  // all arguments together

    // Transport bounds (enforced by the server, not by the core).
    std::size_t maxFrameBytes = 256 * 1024;
    std::size_t maxMessagesPerSecond = 200;
    std::size_t maxErrorsPerConnection = 50;
    std::size_t maxQueuedBytesPerConnection = 1024 * 1024;

    // Fair shares and windows (enforced by the core, on its clock). A player's share: connections from one
    // address, and rooms that one address or identity made and that still exist.
    std::size_t maxConnectionsPerAddress = 64;
    std::size_t maxRoomsPerAddress = 128;
    std::size_t maxRoomsPerIdentity = 8;
    // How long a dropped member's place (and an empty room) waits for it to come back.
    std::size_t reconnectWindowSeconds = 60;
    // How long an open connection may take to send its connect.
    std::size_t loginTimeoutSeconds = 10;
    // How long the service keeps the token of an identity nothing holds, and how many such it keeps.
    std::size_t identityMemorySeconds = 24 * 60 * 60;
    std::size_t maxRememberedIdentities = 200000;
    // Refused requests (other than lost compare-and-sets) a connection may have a minute, in bursts of as
    // many, before it is closed.
    std::size_t maxRefusalsPerMinute = 60;
    // Requests read but not yet handled by the room thread, in all and per connection: past them the server
    // stops reading from the connections that send, until the room thread has caught up.
    std::size_t maxPendingRequests = 65536;
    std::size_t maxPendingPerConnection = 64;
    // What a request costs against the message rate: one message, plus one for every this many rooms it
    // made the service look at or send (a join-random's index build, a room list).
    std::size_t requestCostRooms = 100;
};

}  // namespace cardroom
