/*
 * Turns one client's frames into events for the room thread. A frame passes the rate check,
 * decoding and the room name rule in that order, and the first failure queues a refusal instead of
 * the request. Each frame, read or refused, ends with a throttle check.
 */
#include "ClientConnection.h"

#include "Network/RoomProtocol.h"
#include "Network/TransportErrorCode.h"

namespace cardroom::server {

ClientConnection::ClientConnection(std::shared_ptr<CoreLink> link, CoreLoop& core,
                                   const ServerSettings& settings)
    : _link(std::move(link)),
      _core(core),
      _settings(settings),
      _rate(static_cast<double>(settings.limits.maxMessagesPerSecond)) {}

// Checked before a frame is read, so that a flood costs no parsing.
bool ClientConnection::WithinRate() {
    // Collects what the room thread charged for costly requests: with _costRooms at 100, work of
    // 250 adds 2. The exchange reads and clears in one step, so a charge added meanwhile waits for
    // the next frame.
    if (const std::uint64_t owed = _link->owed.exchange(0)) _rate.Owe(static_cast<double>(owed));
    if (_rate.Take()) return true;
    _core.Refuse(
        _link, {"", RoomErrorCode::RateLimited,
                "more than " + std::to_string(_settings.limits.maxMessagesPerSecond) + " messages a second"});
    return false;
}

// An empty result lets the message pass, as does a create request without a name.
std::optional<RequestFailed> ClientConnection::CheckRoomName(const ClientMessage& message) const {
    const std::string* name = nullptr;
    if (const auto* create = std::get_if<CreateRoomRequest>(&message); create && create->name)
        name = &*create->name;
    else if (const auto* join = std::get_if<JoinRoomRequest>(&message))
        name = &join->name;
    if (!name || _settings.AllowsRoomName(*name)) return std::nullopt;
    return RequestFailed{std::string(TypeOf(message)), RoomErrorCode::BadRequest,
                         "a room name may only hold the characters " + _settings.roomNameCharacters};
}

void ClientConnection::Received(std::string&& text) {
    Read(std::move(text));
    // Comes after Read, so the event just queued, even a refusal, counts towards the pending
    // limits.
    _core.Throttle(_link);
}

void ClientConnection::Read(std::string&& text) {
    if (!WithinRate()) return;
    auto decoded = RoomProtocol::DecodeClientMessage(text);
    if (auto* error = std::get_if<ProtocolError>(&decoded))
        return _core.Refuse(
            _link, {std::move(error->request), RoomErrorCode::BadRequest, std::move(error->message)});
    auto& message = std::get<ClientMessage>(decoded);
    if (auto refusal = CheckRoomName(message)) return _core.Refuse(_link, std::move(*refusal));
    _core.Receive(_link, std::move(message));
}

void ClientConnection::Refused(FrameFault fault, std::size_t bytes) {
    // Over the rate, WithinRate has already queued its own refusal, so the frame gets just one.
    if (WithinRate()) _core.Refuse(_link, Refusal(fault, bytes));
    _core.Throttle(_link);
}

RequestFailed ClientConnection::Refusal(FrameFault fault, std::size_t bytes) const {
    if (fault == FrameFault::TooLarge)
        return {"", RoomErrorCode::FrameTooLarge,
                "a frame of " + std::to_string(bytes) + " bytes is over the limit of " +
                    std::to_string(_settings.limits.maxFrameBytes)};
    return {"", RoomErrorCode::BadRequest, "binary frames are not understood; send text"};
}

void ClientConnection::Closed(const std::string& reason) {
    // Queued behind the frames already received, so those are handled before the connection ends.
    _core.Close(_link, reason);
}

}  // namespace cardroom::server
