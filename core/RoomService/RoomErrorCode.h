#pragma once

#include <cstdint>

namespace cardroom {

// The numbers the room service answers with when it refuses a request. They travel on the wire and the
// lobby shows messages by them, so they never change meaning. 32758 and 32764 are fixed by the clients
// that already map them to texts; the rest are ours, from 33001 up. Transport-level refusals (frame size,
// message rate, error count, slow reader) take numbers from 33100 up, next to these.
namespace RoomErrorCode {

inline constexpr std::int32_t RoomDoesNotExist = 32758;  // no room of that name (for this app version)
inline constexpr std::int32_t RoomClosed = 32764;        // the room exists but is not open for joining

inline constexpr std::int32_t RoomFull = 33001;       // every place of the room is taken
inline constexpr std::int32_t RoomNameTaken = 33002;  // create with a name that a room already has
inline constexpr std::int32_t NoRandomMatch = 33003;  // join-random found no open, visible, fitting room
inline constexpr std::int32_t IdentityInUse = 33004;  // the identity is bound to another connection
inline constexpr std::int32_t BadRequest = 33005;     // malformed request or a semantic limit exceeded
inline constexpr std::int32_t InvalidState = 33006;   // not connected yet, not in a room, already in one
inline constexpr std::int32_t ExpectedMismatch =
    33007;  // a compare-and-set whose expected values did not hold
inline constexpr std::int32_t ServiceFull =
    33008;  // the service holds as many rooms or connections as allowed
inline constexpr std::int32_t NotMasterClient = 33009;     // only the master client may hand the role over
inline constexpr std::int32_t NoSuchMember = 33010;        // the named member is not in the room
inline constexpr std::int32_t ConnectionReplaced = 33011;  // another connection resumed this identity
inline constexpr std::int32_t NotConnected = 33012;        // client side: there is no connection to send on
inline constexpr std::int32_t ConnectionLost = 33013;      // client side: the transport ended the connection
inline constexpr std::int32_t ClientDisconnected = 33014;  // client side: Disconnect was called

}  // namespace RoomErrorCode

}  // namespace cardroom
