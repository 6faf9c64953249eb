#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/PropertyTable.h"

namespace cardroom {

// The messages between a room-service client and RoomServiceCore. They are plain data with PropertyTable
// payloads and a wire name (`Type`) each, so that a codec can be written field by field; the in-process
// transport hands them over as they are. Identities are the members' network identities (the
// LocalPlayerName of their devices); a client never names itself in a request: the core knows who sent it.

// ---- Shared parts ----

// One member of a room. `number` counts arrivals in the room from 1, so the longest-present member has
// the lowest number; a member who leaves and comes back gets a new number.
struct RoomMember {
    std::string id;
    std::int32_t number = 0;
    friend bool operator==(const RoomMember&, const RoomMember&) = default;
};

// How a room is created.
struct RoomOptions {
    std::int32_t maxPlayers = 0;      // 0: the service's largest room
    bool isVisible = true;            // listed in the room list and found by join-random
    bool isOpen = true;               // may be joined
    PropertyTable initialProperties;  // null values are dropped (an absent key)
    StringArray lobbyProperties;      // the keys that the room list and join-random matching see
    friend bool operator==(const RoomOptions&, const RoomOptions&) = default;
};

// One entry of the room list: only visible rooms are listed.
struct RoomInfo {
    std::string name;
    std::int32_t playerCount = 0;
    std::int32_t maxPlayers = 0;
    bool isOpen = true;
    PropertyTable properties;  // the lobby-visible properties that the room holds
    // Where the entry stands in the list: entries are listed by it, highest (the newest room) first.
    std::uint64_t order = 0;
    friend bool operator==(const RoomInfo&, const RoomInfo&) = default;
};

// Everything a member needs to know about the room it has just entered.
struct RoomSnapshot {
    std::string name;
    std::int32_t maxPlayers = 0;
    bool isVisible = true;
    bool isOpen = true;
    PropertyTable properties;
    StringArray lobbyProperties;
    std::vector<RoomMember> members;  // in arrival order, the joining member included
    std::string masterClient;         // the id of the master client
    std::uint64_t sequence = 0;       // the room's event number this snapshot reflects
    friend bool operator==(const RoomSnapshot&, const RoomSnapshot&) = default;
};

// ---- Requests: client to core ----

// The first request of every connection. A connection whose identity is already bound to a live
// connection (or held by a room it dropped out of) must present the resume token issued for it.
struct ConnectRequest {
    static constexpr std::string_view Type = "connect";
    std::string appVersion;
    std::string id;
    std::string resumeToken;  // empty: none
};

// A null name lets the core pick a unique one.
struct CreateRoomRequest {
    static constexpr std::string_view Type = "createRoom";
    std::optional<std::string> name;
    RoomOptions options;
};

struct JoinRoomRequest {
    static constexpr std::string_view Type = "joinRoom";
    std::string name;
};

// Joins a random open, visible, not full room whose lobby-visible properties match `expectedProperties`
// (an expected null matches an absent key) and, unless `maxPlayers` is 0, whose maximum equals it.
struct JoinRandomRoomRequest {
    static constexpr std::string_view Type = "joinRandomRoom";
    PropertyTable expectedProperties;
    std::int32_t maxPlayers = 0;
};

// Narrows the room list this connection receives in the lobby to the rooms whose lobby-visible properties
// hold `expectedProperties` (as join-random matches them) and, unless `maxPlayers` is 0, whose maximum
// equals it. It holds for the connection until changed; an empty filter lists every room.
struct SetRoomListFilterRequest {
    static constexpr std::string_view Type = "setRoomListFilter";
    PropertyTable expectedProperties;
    std::int32_t maxPlayers = 0;
};

struct LeaveRoomRequest {
    static constexpr std::string_view Type = "leaveRoom";
};

// Applies `properties` (null removes a key) when every key of `expected` holds the expected value; an empty
// `expected` applies unconditionally. All or nothing.
struct SetRoomPropertiesRequest {
    static constexpr std::string_view Type = "setRoomProperties";
    PropertyTable properties;
    PropertyTable expected;
};

// Changes the flags that are given; any member may.
struct SetRoomFlagsRequest {
    static constexpr std::string_view Type = "setRoomFlags";
    std::optional<bool> isVisible;
    std::optional<bool> isOpen;
};

// Hands the master-client role to the member with this id; only the master client may.
struct SetMasterClientRequest {
    static constexpr std::string_view Type = "setMasterClient";
    std::string id;
};

// Calls `method` with string arguments on every member (the sender included) or, when `target` is not
// empty, on the member with that id.
struct RemoteCallRequest {
    static constexpr std::string_view Type = "remoteCall";
    std::string method;
    StringArray arguments;
    std::string target;
};

using ClientMessage = std::variant<ConnectRequest, CreateRoomRequest, JoinRoomRequest, JoinRandomRoomRequest,
                                   LeaveRoomRequest, SetRoomPropertiesRequest, SetRoomFlagsRequest,
                                   SetMasterClientRequest, RemoteCallRequest, SetRoomListFilterRequest>;

// ---- Results and events: core to one connection ----

// The connection is bound to its identity; keep the token to resume the identity from a new connection.
struct Welcome {
    static constexpr std::string_view Type = "welcome";
    std::string id;
    std::string resumeToken;
};

// The connection is in the default lobby (after Welcome and after every LeftRoom); a full RoomListUpdate
// follows.
struct LobbyEntered {
    static constexpr std::string_view Type = "lobbyEntered";
};

// The room list, as a whole (`full`: replace what you hold) or as a change (replace or add the `rooms`
// of those names, drop the `removed` names; a name you do not hold is ignored). Pushed to lobby members;
// the list holds the newest rooms that pass the connection's filter, at most a bounded number of them.
struct RoomListUpdate {
    static constexpr std::string_view Type = "roomList";
    bool full = false;
    std::vector<RoomInfo> rooms;
    StringArray removed;
};

// A request was refused; nothing of it was applied. `request` is the refused request's Type.
struct RequestFailed {
    static constexpr std::string_view Type = "failed";
    std::string request;
    std::int32_t code = 0;
    std::string message;
};

// This connection is now a member of the room (`created`: it made the room).
struct JoinedRoom {
    static constexpr std::string_view Type = "joinedRoom";
    bool created = false;
    RoomSnapshot room;
};

struct LeftRoom {
    static constexpr std::string_view Type = "leftRoom";
};

// The events of one room carry the room's event number: every member receives the same events in the same
// order, numbered one by one from the number of its snapshot.

// An applied SetRoomProperties, as it was written (nulls included), with the writer's id.
struct PropertiesChanged {
    static constexpr std::string_view Type = "propertiesChanged";
    std::uint64_t sequence = 0;
    PropertyTable changes;
    std::string writer;
};

struct PlayerEntered {
    static constexpr std::string_view Type = "playerEntered";
    std::uint64_t sequence = 0;
    RoomMember member;
};

// `dropped`: the member's connection ended without leaving; it may join again by name with its identity.
struct PlayerLeft {
    static constexpr std::string_view Type = "playerLeft";
    std::uint64_t sequence = 0;
    RoomMember member;
    bool dropped = false;
};

struct MasterClientSwitched {
    static constexpr std::string_view Type = "masterClientSwitched";
    std::uint64_t sequence = 0;
    RoomMember master;
};

struct RoomFlagsChanged {
    static constexpr std::string_view Type = "roomFlagsChanged";
    std::uint64_t sequence = 0;
    bool isVisible = true;
    bool isOpen = true;
};

// A remote call; the core stamps the sender. Calls to one member do not take a room event number.
struct RemoteCall {
    static constexpr std::string_view Type = "remoteCalled";
    std::string method;
    StringArray arguments;
    RoomMember sender;
};

// The connection is over (resumed elsewhere, or ended by the transport or the client). Nothing follows.
struct Disconnected {
    static constexpr std::string_view Type = "disconnected";
    std::int32_t code = 0;
    std::string message;
};

using ServerMessage = std::variant<Welcome, LobbyEntered, RoomListUpdate, RequestFailed, JoinedRoom, LeftRoom,
                                   PropertiesChanged, PlayerEntered, PlayerLeft, MasterClientSwitched,
                                   RoomFlagsChanged, RemoteCall, Disconnected>;

// A message sent to several connections is one shared object, so a codec can encode it once.
using ServerMessagePtr = std::shared_ptr<const ServerMessage>;

// The wire name of a message.
std::string_view TypeOf(const ClientMessage& message);
std::string_view TypeOf(const ServerMessage& message);

}  // namespace cardroom
