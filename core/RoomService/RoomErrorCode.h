#pragma once

#include <cstdint>

namespace cardroom {

// The numbers the room service answers with when it refuses a request (RequestFailed) or ends a connection
// (Disconnected). They travel on the wire and the lobby shows messages by them, so they never change meaning.
// 32758 and 32764 are fixed by the clients that already map them to texts; the rest are ours, from 33001 up.
// Transport-level refusals (frame size, message rate, error count, slow reader) take numbers from 33100 up,
// next to these.
namespace RoomErrorCode {

// Join by name: no room of that name for this app version.
inline constexpr std::int32_t RoomDoesNotExist = 32758;
// Join by name: the room exists but is not open for joining (a member that dropped out of it may still
// come back).
inline constexpr std::int32_t RoomClosed = 32764;

// Join by name: every place of the room is taken.
inline constexpr std::int32_t RoomFull = 33001;
// Create: a room of that name exists for this app version.
inline constexpr std::int32_t RoomNameTaken = 33002;
// Join at random: no open, visible, not full room matches the expected properties and the maximum.
inline constexpr std::int32_t NoRandomMatch = 33003;
// Connect: the identity is bound to another connection, or held for a member that dropped out of a room,
// and no matching resume token was presented.
inline constexpr std::int32_t IdentityInUse = 33004;
// Any request: malformed, or over one of the service's limits (names, sizes, counts).
inline constexpr std::int32_t BadRequest = 33005;
// Any request out of turn: before Connect, a second Connect, a room request outside a room, a create or
// join while in a room.
inline constexpr std::int32_t InvalidState = 33006;
// SetRoomProperties: an expected value did not hold; nothing was written (a lost compare-and-set).
inline constexpr std::int32_t ExpectedMismatch = 33007;
// Create or connect: the service holds as many rooms or connections as it allows.
inline constexpr std::int32_t ServiceFull = 33008;
// SetMasterClient from a member that is not the master client.
inline constexpr std::int32_t NotMasterClient = 33009;
// SetMasterClient or a remote call to one member: no member of that identity is in the room.
inline constexpr std::int32_t NoSuchMember = 33010;
// Disconnected: another connection resumed this identity with its token.
inline constexpr std::int32_t ConnectionReplaced = 33011;

// Disconnected: the connection sent no connect within the login timeout.
inline constexpr std::int32_t LoginTimeout = 33015;
// Connect (Disconnected) or create: the address already holds as many connections, or the address or the
// identity has made as many rooms that still exist, as one player's share allows.
inline constexpr std::int32_t ShareUsed = 33016;
// Disconnected: the connection had more refused requests than its budget allows (guessing room names).
inline constexpr std::int32_t TooManyRefusals = 33017;
// Any room request (RequestFailed), or Disconnected: the store that holds the rooms of several servers could
// not be reached, or this server lost track of the room; the client tries again (it reconnects, and
// rejoins with its token).
inline constexpr std::int32_t StoreUnavailable = 33018;

// Client side only, never sent by a service.
// An operation that needs a connection while there is none (OnCreateRoomFailed, OnDisconnected ...).
inline constexpr std::int32_t NotConnected = 33012;
// The transport lost the connection (OnDisconnected).
inline constexpr std::int32_t ConnectionLost = 33013;
// Disconnect was called (OnDisconnected).
inline constexpr std::int32_t ClientDisconnected = 33014;
// After a lost connection the device could not get back into its room: the room no longer held its place,
// or the reconnection window passed (OnDisconnected).
inline constexpr std::int32_t ResumeFailed = 33050;

}  // namespace RoomErrorCode

}  // namespace cardroom
