#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace cardroom {

// The threads that carry WebSocket client connections. Each thread runs an event loop of its own and a
// connection stays on the thread it was given, so a connection's handlers never run concurrently.
class WebSocketIo {
public:
    explicit WebSocketIo(int threads = 1);
    // Stops the threads; connections still open are dropped without a closing handshake.
    ~WebSocketIo();
    WebSocketIo(const WebSocketIo&) = delete;
    WebSocketIo& operator=(const WebSocketIo&) = delete;

    // One I/O thread shared by every connection of the process that asks for it; it lives while someone
    // holds it.
    static std::shared_ptr<WebSocketIo> Shared();

    struct Loops;
    Loops& GetLoops() { return *_loops; }

private:
    std::unique_ptr<Loops> _loops;
};

// What a connection reports, on its I/O thread. After `closed` nothing more is reported.
struct WebSocketHandlers {
    std::function<void()> opened;
    std::function<void(std::string&& text)> received;
    std::function<void(const std::string& reason)> closed;
};

// A ws:// or wss:// address taken apart.
struct WebSocketUrl {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target;
};

// Splits "ws://host:port/path" or "wss://..."; the port defaults to 80 (443 for wss) and the path to "/".
// Returns false for anything else.
bool ParseWebSocketUrl(const std::string& url, WebSocketUrl& parsed);

struct WebSocketClientOptions {
    // Larger messages close the connection.
    std::size_t maxMessage = 16 * 1024 * 1024;
    // wss:// only: a PEM file of the certificates to trust, for a server with a private certificate;
    // empty: the system's trusted roots. The server's name is checked against its certificate either way.
    std::string trustedCertificates;
};

// One client connection exchanging text frames.
class WebSocketClient {
public:
    virtual ~WebSocketClient() = default;

    // Starts connecting at once; a failure to connect (or to trust the server) is reported through
    // `closed`.
    static std::shared_ptr<WebSocketClient> Connect(WebSocketIo& io, const WebSocketUrl& url,
                                                    WebSocketHandlers handlers,
                                                    const WebSocketClientOptions& options = {});

    // Both may be called from any thread. Messages sent before the connection opens wait for it.
    virtual void Send(std::string text) = 0;
    // A closing handshake after the messages already sent; `closed` follows.
    virtual void Close() = 0;
    // Drops the connection at once, as a lost network would; `closed` follows.
    virtual void Abort() = 0;
};

}  // namespace cardroom
