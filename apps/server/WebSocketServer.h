#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WebSocketFrames.h"

namespace cardroom::server {

// One accepted WebSocket connection as the protocol layer sees it.
class Peer {
public:
    virtual ~Peer() = default;

    // Queues a text frame; may be called from any thread. A peer whose queue outgrows the bound is closed.
    virtual void Send(std::shared_ptr<const std::string> text) = 0;
    // Sends the queued frames, then a closing handshake giving the reason; any thread.
    virtual void Close(const std::string& reason) = 0;
    // Stops reading from the socket once the frames read so far are handed over (the client's own TCP
    // window then slows it down), on the peer's loop; ResumeReading from any thread reads on.
    virtual void PauseReading() = 0;
    virtual void ResumeReading() = 0;
    // The I/O loop the peer lives on (to batch work per loop).
    virtual std::size_t Loop() const = 0;
    virtual const std::string& Remote() const = 0;
    // What the peer's share is counted by: its IPv4 address, or the /64 network of an IPv6 one (a single
    // host is given a whole /64).
    virtual const std::string& Address() const = 0;
};

// What a peer reports, on its own I/O loop; after Closed nothing more comes.
class PeerHandler {
public:
    virtual ~PeerHandler() = default;
    virtual void Received(std::string&& text) = 0;
    // The frame was skipped; `bytes` is its size.
    virtual void Refused(FrameFault fault, std::size_t bytes) = 0;
    virtual void Closed(const std::string& reason) = 0;
};

struct WebSocketServerOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;
    int threads = 1;
    // Larger frames are skipped and reported as FrameFault::TooLarge; beyond `maxFrame * hardFrameFactor`
    // the connection is closed (1009), as reading on would only feed a flood.
    std::size_t maxFrame = 64 * 1024;
    std::size_t hardFrameFactor = 16;
    std::size_t maxQueuedBytes = 1024 * 1024;
    // Sessions at once, those that are there only to be told the service is full included; while this many
    // are open nothing more is accepted (new connections wait in the kernel's backlog).
    std::size_t maxConnections = 100000;
    // The partial messages and unsent output of all connections together; a connection whose growth would
    // pass it is dropped.
    std::size_t maxBufferedBytes = 256 * 1024 * 1024;
    // Sessions from one address (an IPv4 address, an IPv6 /64), those still in their handshake included;
    // more are closed as they are accepted.
    std::size_t maxSessionsPerAddress = 100000;
    // A connection whose peer is gone (no answer to the kernel's keep-alive probes, sent data not
    // acknowledged) is dropped after about this long; a peer that is only quiet stays.
    int idleSeconds = 60;
    // A PEM certificate chain and key; both empty for plain ws://.
    std::string certificateFile;
    std::string keyFile;
    // A text frame every open connection is sent before the closing handshake when the server stops.
    std::string farewell;
    // Where connection-level failures are logged; called from any I/O thread.
    std::function<void(const std::string& line)> log;
};

// Makes the handler of a peer that finished its handshake; returning null refuses it.
using PeerAcceptor = std::function<std::unique_ptr<PeerHandler>(const std::shared_ptr<Peer>& peer)>;

// A WebSocket listener on a set of I/O loops sharing one port.
class WebSocketServer {
public:
    // Binds at once; throws std::runtime_error when the address cannot be used.
    WebSocketServer(WebSocketServerOptions options, PeerAcceptor acceptor);
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer&) = delete;
    WebSocketServer& operator=(const WebSocketServer&) = delete;

    std::uint16_t Port() const;
    bool Secure() const;
    // "ws://ADDRESS:PORT", or wss:// with a certificate.
    std::string Url() const;
    // Runs the I/O loops on their threads until every loop has stopped (after Shutdown).
    void Run();
    // Stops accepting, closes every connection with a closing handshake ("server shutting down") and lets
    // Run return once they are gone; any thread.
    void Shutdown();
    // Runs the function on the given loop (work batched per loop); any thread.
    void Post(std::size_t loop, std::function<void()> work);
    std::size_t Loops() const;
    std::size_t Connections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace cardroom::server
