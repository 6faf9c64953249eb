/*
 * Turns a WebSocket connection into a room transport: requests are encoded and sent as text, and
 * arriving frames are decoded and pushed to the inbox. Open ties the connection's handlers and the
 * transport to one shared Link, which records how the connection ended. Through it the inbox gets
 * at most one Disconnected.
 */
#include "Network/WebSocketRoomConnector.h"

#include <atomic>

#include "Network/RoomProtocol.h"
#include "Network/WebSocketClient.h"
#include "RoomService/RoomErrorCode.h"

namespace cardroom {

namespace {

ServerMessagePtr Lost(std::string why) {
    return std::make_shared<const ServerMessage>(Disconnected{RoomErrorCode::ConnectionLost, std::move(why)});
}

// What the I/O thread's handlers share with the transport.
struct Link {
    std::shared_ptr<RoomInbox> inbox;
    // Atomic because Close sets it on the caller's thread while the closed handler reads it on the
    // I/O thread.
    std::atomic<bool> closedByClient{false};
    bool disconnected = false;  // I/O thread: a Disconnected went to the inbox; nothing follows it
};

class WebSocketRoomTransport final : public RoomTransport {
public:
    WebSocketRoomTransport(std::shared_ptr<Link> link, std::shared_ptr<WebSocketClient> client,
                           std::shared_ptr<WebSocketIo> io)
        : _link(std::move(link)), _client(std::move(client)), _io(std::move(io)) {}
    ~WebSocketRoomTransport() override { Close(); }

    void Send(ClientMessage message) override {
        if (_client) _client->Send(RoomProtocol::Encode(message));
    }

    void Close() override {
        // Set before the client is closed: the closed handler may run on the I/O thread right away
        // and would otherwise report a loss.
        _link->closedByClient = true;
        if (_client) _client->Close();
        // With the client gone, a later Send does nothing and the destructor's Close starts no
        // second handshake.
        _client.reset();
    }

private:
    std::shared_ptr<Link> _link;
    std::shared_ptr<WebSocketClient> _client;
    std::shared_ptr<WebSocketIo> _io;  // the I/O thread outlives the connection it carries
};

// A server that sends what this client cannot read is treated as lost; the rest of its frames are ignored.
void Deliver(Link& link, std::string&& text) {
    if (link.disconnected) return;
    auto decoded = RoomProtocol::DecodeServerMessage(text);
    if (auto* error = std::get_if<ProtocolError>(&decoded)) {
        link.disconnected = true;
        link.inbox->Push(Lost("the server sent an unreadable message: " + error->message));
        return;
    }
    auto message = std::make_shared<const ServerMessage>(std::move(std::get<ServerMessage>(decoded)));
    // A Disconnected sent by the server marks the link too, so the closing socket adds no second
    // one. This has to be read before the message is moved away.
    link.disconnected = std::holds_alternative<Disconnected>(*message);
    link.inbox->Push(std::move(message));
}

}  // namespace

WebSocketRoomConnector::WebSocketRoomConnector(std::string url, std::shared_ptr<WebSocketIo> io,
                                               std::string trustedCertificates)
    : _url(std::move(url)), _io(std::move(io)), _trustedCertificates(std::move(trustedCertificates)) {}

std::unique_ptr<RoomTransport> WebSocketRoomConnector::Open(std::shared_ptr<RoomInbox> inbox) {
    auto link = std::make_shared<Link>();
    link->inbox = std::move(inbox);
    WebSocketUrl url;
    if (!ParseWebSocketUrl(_url, url)) {
        link->inbox->Push(Lost("'" + _url + "' is not a ws:// or wss:// address"));
        return std::make_unique<WebSocketRoomTransport>(link, nullptr, nullptr);
    }
    auto io = _io ? _io : WebSocketIo::Shared();
    WebSocketHandlers handlers;
    // The handlers share ownership of the link, so it and the inbox stay valid for callbacks that
    // come after the transport is destroyed.
    handlers.received = [link](std::string&& text) { Deliver(*link, std::move(text)); };
    handlers.closed = [link](const std::string& reason) {
        if (link->closedByClient || link->disconnected) return;
        link->disconnected = true;
        link->inbox->Push(Lost(reason));
    };
    WebSocketClientOptions options;
    options.trustedCertificates = _trustedCertificates;
    auto connection = WebSocketClient::Connect(*io, url, std::move(handlers), options);
    return std::make_unique<WebSocketRoomTransport>(link, std::move(connection), std::move(io));
}

}  // namespace cardroom
