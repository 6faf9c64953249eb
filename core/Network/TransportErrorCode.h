#pragma once

#include <cstdint>

#include "RoomService/RoomErrorCode.h"

namespace cardroom {

// The refusals of the WebSocket transport itself, next to the room service's own codes. They travel in
// RequestFailed and Disconnected like the others (docs/protocol.md).
namespace RoomErrorCode {

inline constexpr std::int32_t FrameTooLarge = 33100;       // a frame over the server's frame size
inline constexpr std::int32_t RateLimited = 33101;         // more messages per second than the server takes
inline constexpr std::int32_t TooManyErrors = 33102;       // the connection is closed after too many refusals
inline constexpr std::int32_t SlowReader = 33103;          // the connection read too slowly and was dropped
inline constexpr std::int32_t ServerShuttingDown = 33104;  // the server is stopping

}  // namespace RoomErrorCode

}  // namespace cardroom
