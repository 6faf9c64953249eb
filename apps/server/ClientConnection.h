#pragma once

#include <memory>
#include <optional>
#include <string>

#include "CoreLoop.h"
#include "RateLimiter.h"
#include "ServerSettings.h"
#include "WebSocketServer.h"

namespace cardroom::server {

// The I/O side of one client: holds it to its message rate, reads its frames as requests and passes them to
// the room thread; whatever cannot be read is refused there, in order with the core's answers.
class ClientConnection final : public PeerHandler {
public:
    ClientConnection(std::shared_ptr<CoreLink> link, CoreLoop& core, const ServerSettings& settings);

    void Received(std::string&& text) override;
    void Refused(FrameFault fault, std::size_t bytes) override;
    void Closed(const std::string& reason) override;

private:
    bool WithinRate();
    void Read(std::string&& text);
    RequestFailed Refusal(FrameFault fault, std::size_t bytes) const;
    // The server's own rule for room names, beyond the core's.
    std::optional<RequestFailed> CheckRoomName(const ClientMessage& message) const;

    std::shared_ptr<CoreLink> _link;
    CoreLoop& _core;
    const ServerSettings& _settings;
    RateLimiter _rate;
};

}  // namespace cardroom::server
