/*
 * Reads a message's wire name from the static Type of whichever alternative its variant holds.
 */
#include "RoomService/RoomMessages.h"

namespace cardroom {

std::string_view TypeOf(const ClientMessage& message) {
    return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::Type; }, message);
}

std::string_view TypeOf(const ServerMessage& message) {
    return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::Type; }, message);
}

}  // namespace cardroom
