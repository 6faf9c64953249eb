#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "RoomServer.h"
#include "RoomService/RoomServiceCore.h"
#include "WebSocketServer.h"

namespace cardroom::server {

class ServerLog;

// One connection as the room thread knows it. The I/O side only holds it; every field but `peer` and
// `loop` belongs to the room thread.
struct CoreLink {
    std::shared_ptr<Peer> peer;
    std::size_t loop = 0;
    ConnectionId id = 0;
    bool open = false;   // the core knows the connection
    bool ended = false;  // the core is done with it; what still arrives is dropped
    std::size_t errors = 0;
    // Shared by both sides: what the connection has queued for the room thread, whether its reading is
    // paused for it, and the messages its costly requests owe the rate limit beyond their own.
    std::atomic<std::size_t> pending = 0;
    std::atomic<bool> paused = false;
    std::atomic<std::uint64_t> owed = 0;
};

// The thread that owns the room-service core. I/O threads queue what their connections read; the thread
// feeds it to the core in arrival order and hands what the core sends to the connections' I/O loops, in
// one batch per loop. Each message is encoded once, by the first I/O thread that sends it.
class CoreLoop {
public:
    CoreLoop(RoomServiceCoreOptions options, WebSocketServer& server, ServerLog& log,
             std::chrono::milliseconds roomListInterval);
    ~CoreLoop();
    CoreLoop(const CoreLoop&) = delete;
    CoreLoop& operator=(const CoreLoop&) = delete;

    // From the I/O threads, each on its connection's own loop; the calls of one connection keep their
    // order.
    void Open(std::shared_ptr<CoreLink> link);
    void Receive(std::shared_ptr<CoreLink> link, ClientMessage message);
    // A refusal by the transport (unreadable frame, rate): answered in order with the core's own answers and
    // counted as an error of the connection.
    void Refuse(std::shared_ptr<CoreLink> link, RequestFailed failure);
    void Close(std::shared_ptr<CoreLink> link, std::string reason);
    // After handing over what a connection read: pauses its reading while the room thread holds more of
    // its requests (or of everyone's) than it may; the room thread resumes it once it has caught up.
    void Throttle(const std::shared_ptr<CoreLink>& link);

    // Runs `work` on the room thread, between batches (the answers of a shared room store); any thread.
    void Post(std::function<void()> work);

    // The core's counters as of its last batch; any thread.
    RoomServerStats Stats() const;

    void Start();
    // Handles what is queued, then ends the thread.
    void Stop();

    struct Encoded;

private:
    struct Opened {};
    struct Ended {
        std::string reason;
    };
    using Event = std::variant<Opened, ClientMessage, RequestFailed, Ended>;
    struct Item {
        std::shared_ptr<CoreLink> link;
        Event event;
    };
    struct Outgoing {
        std::shared_ptr<Peer> peer;
        std::shared_ptr<Encoded> message;
        bool closeAfter = false;
    };

    void Push(std::shared_ptr<CoreLink> link, Event event);
    void Hand(std::size_t loop);
    void Run();
    void Handle(Item& item);
    void OpenInCore(const std::shared_ptr<CoreLink>& link);
    void Sink(CoreLink& link, const ServerMessagePtr& message);
    void CountError(CoreLink& link);
    void EndTooManyErrors();
    void Send(CoreLink& link, ServerMessagePtr message, bool closeAfter = false);
    const std::shared_ptr<Encoded>& EncodedFor(ServerMessagePtr message);
    void Flush();
    void CopyStats();
    bool Congested(const CoreLink& link) const;
    void Handled(const std::shared_ptr<CoreLink>& link);
    void ResumeCaughtUp();

    RoomServiceCore _core;
    WebSocketServer& _server;
    ServerLog& _log;
    std::chrono::milliseconds _roomListInterval;
    std::size_t _maxErrors;
    std::size_t _maxPending;
    std::size_t _maxPendingPerLink;
    std::size_t _costRooms;
    std::atomic<std::size_t> _pending = 0;  // items handed to the room thread and not yet handled

    mutable std::mutex _lock;
    std::condition_variable _wake;
    RoomServerStats _stats;
    std::vector<Item> _queue;
    std::vector<std::function<void()>> _tasks;
    bool _waiting = false;
    bool _stopping = false;
    std::thread _thread;

    std::vector<std::vector<Item>> _arriving;  // per I/O loop, touched by that loop's thread only

    // Room thread only.
    std::vector<std::vector<Outgoing>> _outgoing;  // per I/O loop
    std::array<std::pair<ServerMessagePtr, std::shared_ptr<Encoded>>, 4> _recent;
    std::size_t _nextRecent = 0;
    std::vector<CoreLink*> _overErrorLimit;
    std::vector<std::shared_ptr<CoreLink>> _pausedLinks;
    std::uint64_t _pauses = 0;
};

}  // namespace cardroom::server
