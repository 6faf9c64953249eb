#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "RoomService/RoomMessages.h"

namespace cardroom {

// Where a transport puts what arrives for one client connection, to be taken on the client's frame thread
// between frames. Thread-safe: a network thread pushes, the frame thread takes. A message pushed with
// `readyAt` (seconds of the receiving device's clock) is held until then; messages never overtake each
// other, so a later message waits for an earlier one that is held.
class RoomInbox {
public:
    void Push(ServerMessagePtr message, double readyAt = 0);
    // Removes and returns, in order, the messages that are ready at `now`.
    std::vector<ServerMessagePtr> TakeReady(double now);
    std::size_t Pending() const;

private:
    struct Entry {
        double readyAt;
        ServerMessagePtr message;
    };
    mutable std::mutex _lock;
    std::deque<Entry> _entries;
};

// The client end of one connection to a room service.
class RoomTransport {
public:
    virtual ~RoomTransport() = default;
    // Sends a request; requests reach the core in the order sent. The first is always a ConnectRequest.
    virtual void Send(ClientMessage message) = 0;
    // Pushes out everything queued now (the app is about to pause).
    virtual void Flush() {}
    // Ends the connection. What arrives afterwards is ignored by the client; no Disconnected is needed.
    virtual void Close() = 0;
};

// Opens connections to one room service (an in-process server, a private offline core, a WebSocket URL).
class RoomConnector {
public:
    virtual ~RoomConnector() = default;
    // Everything the core sends on this connection goes to `inbox`; when the transport loses the
    // connection it pushes a Disconnected message there. Opening may fail later (pushed as Disconnected).
    virtual std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) = 0;
};

}  // namespace cardroom
