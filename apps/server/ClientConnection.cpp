#include "ClientConnection.h"

#include "Network/RoomProtocol.h"
#include "Network/TransportErrorCode.h"

namespace cardroom::server {

ClientConnection::ClientConnection(std::shared_ptr<CoreLink> link, CoreLoop& core,
                                   const RoomServiceLimits& limits)
    : _link(std::move(link)),
      _core(core),
      _limits(limits),
      _rate(static_cast<double>(limits.maxMessagesPerSecond)) {}

// Checked before a frame is read, so that a flood costs no parsing.
bool ClientConnection::WithinRate() {
    if (_rate.Take()) return true;
    _core.Refuse(_link, {"", RoomErrorCode::RateLimited,
                         "more than " + std::to_string(_limits.maxMessagesPerSecond) + " messages a second"});
    return false;
}

void ClientConnection::Received(std::string&& text) {
    if (!WithinRate()) return;
    auto decoded = RoomProtocol::DecodeClientMessage(text);
    if (auto* error = std::get_if<ProtocolError>(&decoded))
        return _core.Refuse(
            _link, {std::move(error->request), RoomErrorCode::BadRequest, std::move(error->message)});
    _core.Receive(_link, std::move(std::get<ClientMessage>(decoded)));
}

void ClientConnection::Refused(FrameFault fault, std::size_t bytes) {
    if (!WithinRate()) return;
    if (fault == FrameFault::TooLarge)
        _core.Refuse(_link, {"", RoomErrorCode::FrameTooLarge,
                             "a frame of " + std::to_string(bytes) + " bytes is over the limit of " +
                                 std::to_string(_limits.maxFrameBytes)});
    else
        _core.Refuse(_link, {"", RoomErrorCode::BadRequest, "binary frames are not understood; send text"});
}

void ClientConnection::Closed(const std::string& reason) {
    _core.Close(_link, reason);
}

}  // namespace cardroom::server
