#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/PropertyTable.h"
#include "RoomService/RoomServiceLimits.h"

namespace cardroom::RoomLimits {

// What one key and its value cost a room: the key's bytes plus 4 for an integer, 1 for a boolean, the bytes
// of a string, and for a string array the bytes of each element plus 1 per element.
std::size_t PropertyBytes(std::string_view key, const PropertyValue& value);
std::size_t TableBytes(const PropertyTable& table);

// Room names, identities, versions and method names: not empty, at most `maxLength` bytes, valid UTF-8
// and free of control characters.
bool IsValidName(std::string_view text, std::size_t maxLength);

// The first problem of a key and its value under the limits, as a message naming it; nullopt when fine.
std::optional<std::string> CheckProperty(std::string_view key, const PropertyValue& value,
                                         const RoomServiceLimits& limits);
// The first problem of any entry of the table; the room-wide key and byte totals are checked by the core.
std::optional<std::string> CheckTable(const PropertyTable& table, const RoomServiceLimits& limits);

}  // namespace cardroom::RoomLimits
