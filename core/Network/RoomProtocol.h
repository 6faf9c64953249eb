#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "RoomService/RoomMessages.h"

namespace cardroom {

// Why a text frame could not be read as a message. `request` is the frame's "type" when it had a readable
// one (so the refusal can name the request), else empty.
struct ProtocolError {
    std::string request;
    std::string message;
};

// The JSON text frames of the room-service protocol, one message per frame (docs/protocol.md). Decoding
// checks shape and types only: what a value means and how large it may be is the core's to judge.
namespace RoomProtocol {

std::string Encode(const ClientMessage& message);
std::string Encode(const ServerMessage& message);

// A client's frame, read strictly: unknown types, unknown fields, missing fields and values of the wrong
// type are refused.
std::variant<ClientMessage, ProtocolError> DecodeClientMessage(std::string_view text);
// A server's frame; fields this client does not know are skipped, so the server may add some.
std::variant<ServerMessage, ProtocolError> DecodeServerMessage(std::string_view text);

// One property value as the protocol writes it, and read back (nullopt when the text is not one): equal
// values give equal texts, so stores may compare them as texts.
std::string EncodeValue(const PropertyValue& value);
std::optional<PropertyValue> DecodeValue(std::string_view text);

}  // namespace RoomProtocol

}  // namespace cardroom
