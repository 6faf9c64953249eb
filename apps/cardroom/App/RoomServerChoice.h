#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "RoomService/RoomTransport.h"

namespace cardroom {

namespace server {
class RoomServer;
}

// Where the app's rooms are served. A configured server (`--server`, or the "roomServer" setting) is used
// as it is. Otherwise the app serves rooms itself: at its first connection it starts the room server
// in-process on the loopback port, and when another app already serves there it joins that one, so windows
// on one machine play each other out of the box. A window that joined takes over the serving at its next
// connection once the window that served has gone.
class RoomServerChoice final : public RoomConnector {
public:
    // The setting naming a room server to use instead of serving rooms here.
    static constexpr const char* PrefRoomServer = "roomServer";
    // The server to use: `commandLine` if given, else the current device's setting; empty for the embedded
    // default. A setting that is no ws:// or wss:// address is logged and ignored.
    static std::string Configured(const std::string& commandLine);

    // `configured`: a ws:// or wss:// URL, or empty for the embedded default on `port` (0: any free port,
    // for tests).
    RoomServerChoice(std::string configured, std::uint16_t port);
    // Stops the in-process server, if this app runs one: the windows that joined it lose their connection.
    ~RoomServerChoice() override;
    RoomServerChoice(const RoomServerChoice&) = delete;
    RoomServerChoice& operator=(const RoomServerChoice&) = delete;

    // Starts serving when no server is configured, none serves here yet and the port is free; true when
    // this process serves the rooms afterwards. Open calls it before each connection.
    bool ServeIfFree();
    std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) override;

    // The URL connections go to.
    const std::string& Url() const { return _url; }
    bool Embedded() const { return _embedded; }
    // Whether the rooms are served by this process.
    bool ServesHere() const { return _server != nullptr; }

private:
    void UseUrl(std::string url);

    bool _embedded;
    std::uint16_t _port;
    std::string _url;
    std::unique_ptr<server::RoomServer> _server;
    std::shared_ptr<RoomConnector> _connector;  // the WebSocket connector to _url
};

}  // namespace cardroom
