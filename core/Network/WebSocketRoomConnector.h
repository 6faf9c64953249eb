#pragma once

#include <memory>
#include <string>

#include "RoomService/RoomTransport.h"

namespace cardroom {

class WebSocketIo;

// Connects a RoomService to cardroomd at a ws:// or wss:// URL. Requests go out as JSON frames on the I/O
// thread; what the server sends is read there and queued in the inbox, for the frame thread to take between
// frames.
class WebSocketRoomConnector final : public RoomConnector {
public:
    // Without `io`, the process's shared I/O thread carries the connections. `trustedCertificates`: a PEM
    // file to trust for a wss:// server with a private certificate (empty: the system's roots).
    explicit WebSocketRoomConnector(std::string url, std::shared_ptr<WebSocketIo> io = nullptr,
                                    std::string trustedCertificates = {});

    std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) override;

private:
    std::string _url;
    std::shared_ptr<WebSocketIo> _io;
    std::string _trustedCertificates;
};

}  // namespace cardroom
