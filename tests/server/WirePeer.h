#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Network/RoomProtocol.h"
#include "Network/WebSocketClient.h"
#include "RoomServer.h"
#include "RoomService/RoomErrorCode.h"

namespace cardroom::test {

// How long a test waits for a message before it fails; messages on loopback take microseconds, so only a
// broken server comes near it.
inline constexpr std::chrono::seconds WireTimeout{30};

// A room server on a free loopback port for one test, with its log lines kept.
class TestServer {
public:
    static server::ServerSettings Settings() {
        server::ServerSettings settings;
        settings.port = 0;
        settings.threads = 2;
        settings.roomListMilliseconds = 0;  // every list change at once, so tests see each one
        // Every test connects from 127.0.0.1 and probes with refused joins (Sync): the shares and the
        // refusal budget are tested where they are the point.
        settings.limits.maxConnectionsPerAddress = 1'000'000;
        settings.limits.maxRoomsPerAddress = 1'000'000;
        settings.limits.maxRoomsPerIdentity = 1'000'000;
        settings.limits.maxRefusalsPerMinute = 1'000'000;
        return settings;
    }

    explicit TestServer(server::ServerSettings settings = Settings()) {
        settings.port = 0;
        port = server.Start(settings, [this](std::string_view line) {
            std::lock_guard guard(_lock);
            _log.emplace_back(line);
        });
        url = server.Url();
    }

    std::vector<std::string> Log() const {
        std::lock_guard guard(_lock);
        return _log;
    }
    std::size_t LogLinesWith(std::string_view part) const {
        std::size_t n = 0;
        for (const auto& line : Log()) n += line.find(part) != std::string::npos;
        return n;
    }

private:
    // Before the server: it logs until it has stopped.
    mutable std::mutex _lock;
    std::vector<std::string> _log;

public:
    server::RoomServer server;
    std::uint16_t port = 0;
    std::string url;
};

// One raw protocol connection to the server: sends frames as they are and waits for what comes back.
class WirePeer {
public:
    WirePeer(WebSocketIo& io, const std::string& url, WebSocketClientOptions options = {})
        : _state(std::make_shared<State>()) {
        WebSocketUrl parsed;
        EXPECT_TRUE(ParseWebSocketUrl(url, parsed)) << url;
        WebSocketHandlers handlers;
        handlers.received = [state = _state](std::string&& text) { state->Received(std::move(text)); };
        handlers.closed = [state = _state](const std::string& reason) { state->Closed(reason); };
        _client = WebSocketClient::Connect(io, parsed, std::move(handlers), options);
    }
    ~WirePeer() { _client->Abort(); }
    WirePeer(const WirePeer&) = delete;
    WirePeer& operator=(const WirePeer&) = delete;

    void Raw(std::string text) { _client->Send(std::move(text)); }
    void Send(const ClientMessage& message) { Raw(RoomProtocol::Encode(message)); }
    // Drops the connection as a lost network would.
    void Abort() { _client->Abort(); }
    void Close() { _client->Close(); }

    // The next message, or null when the connection ended or nothing came in time.
    ServerMessagePtr Next() {
        std::unique_lock lock(_state->lock);
        if (!_state->wake.wait_for(lock, WireTimeout,
                                   [&] { return !_state->queue.empty() || _state->closed; }))
            ADD_FAILURE() << "no message came";
        if (_state->queue.empty()) return nullptr;
        auto message = std::move(_state->queue.front());
        _state->queue.pop_front();
        return message;
    }

    // Skips other messages until a T arrives; fails the test when none does.
    template <class T>
    T Await() {
        while (auto message = Next())
            if (const T* found = std::get_if<T>(message.get())) return *found;
        ADD_FAILURE() << "the connection ended before a '" << T::Type << "' came";
        return T{};
    }

    // Everything that arrives until the answer to a probe sent now; anything the server sent this peer
    // before the probe was read is in it, so it also tells that something did not come.
    std::vector<ServerMessagePtr> Sync() {
        Send(JoinRoomRequest{"probe-never-a-room"});  // refused, and not counted as an error
        std::vector<ServerMessagePtr> before;
        while (auto message = Next()) {
            const auto* failed = std::get_if<RequestFailed>(message.get());
            if (failed && failed->request == JoinRoomRequest::Type &&
                failed->code != RoomErrorCode::BadRequest)
                return before;
            before.push_back(std::move(message));
        }
        ADD_FAILURE() << "the connection ended before the probe was answered";
        return before;
    }

    template <class T>
    static std::vector<T> Only(const std::vector<ServerMessagePtr>& messages) {
        std::vector<T> found;
        for (const auto& m : messages)
            if (const T* t = std::get_if<T>(m.get())) found.push_back(*t);
        return found;
    }

    // Waits for the end of the connection; returns the reason the transport gave.
    std::optional<std::string> WaitClosed() {
        std::unique_lock lock(_state->lock);
        if (!_state->wake.wait_for(lock, WireTimeout, [&] { return _state->closed; })) return std::nullopt;
        return _state->reason;
    }

    // ---- The usual first steps ----

    Welcome ConnectAs(const std::string& id, const std::string& token = "",
                      const std::string& version = "1") {
        Send(ConnectRequest{version, id, token});
        Welcome welcome = Await<Welcome>();
        Await<LobbyEntered>();
        Await<RoomListUpdate>();
        return welcome;
    }
    JoinedRoom Create(const std::string& room, RoomOptions options = {}) {
        Send(CreateRoomRequest{room, std::move(options)});
        return Await<JoinedRoom>();
    }
    JoinedRoom Join(const std::string& room) {
        Send(JoinRoomRequest{room});
        return Await<JoinedRoom>();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable wake;
        std::deque<ServerMessagePtr> queue;
        bool closed = false;
        std::string reason;

        void Received(std::string&& text) {
            auto decoded = RoomProtocol::DecodeServerMessage(text);
            std::lock_guard guard(lock);
            if (auto* error = std::get_if<ProtocolError>(&decoded))
                ADD_FAILURE() << "the server sent an unreadable frame: " << error->message << "\n" << text;
            else
                queue.push_back(
                    std::make_shared<const ServerMessage>(std::move(std::get<ServerMessage>(decoded))));
            wake.notify_all();
        }
        void Closed(const std::string& why) {
            std::lock_guard guard(lock);
            closed = true;
            reason = why;
            wake.notify_all();
        }
    };

    std::shared_ptr<State> _state;
    std::shared_ptr<WebSocketClient> _client;
};

// Every member of `room` writes `writesEach` values of "last" at once. Each member must then see every change
// once, with consecutive sequence numbers and nothing after; all members in one order; and each writer's
// writes in the order it sent them.
inline void ExpectOneOrderOfConcurrentWrites(std::vector<std::unique_ptr<WirePeer>>& room, int writesEach) {
    std::vector<std::thread> writers;
    for (std::size_t i = 0; i < room.size(); ++i)
        writers.emplace_back([&, i] {
            for (int n = 0; n < writesEach; ++n)
                room[i]->Send(
                    SetRoomPropertiesRequest{{{"last", std::to_string(i) + ":" + std::to_string(n)}}, {}});
        });
    for (auto& t : writers) t.join();
    std::vector<std::vector<std::string>> orders;
    for (auto& peer : room) {
        std::vector<std::string> order;
        std::uint64_t sequence = 0;
        while (order.size() < room.size() * static_cast<std::size_t>(writesEach)) {
            const auto change = peer->Await<PropertiesChanged>();
            if (sequence != 0) {
                EXPECT_EQ(change.sequence, sequence + 1);
            }
            sequence = change.sequence;
            order.push_back(*change.changes.GetString("last"));
        }
        EXPECT_TRUE(WirePeer::Only<PropertiesChanged>(peer->Sync()).empty()) << "nothing more";
        orders.push_back(order);
    }
    for (std::size_t i = 1; i < orders.size(); ++i) EXPECT_EQ(orders[i], orders[0]) << "member " << i;
    std::map<char, int> next;
    for (const auto& write : orders[0]) {
        EXPECT_EQ(std::stoi(write.substr(2)), next[write[0]]) << write;
        ++next[write[0]];
    }
}

}  // namespace cardroom::test
