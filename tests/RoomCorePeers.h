#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Clock.h"
#include "Platform/DeviceContext.h"
#include "RoomService/RoomService.h"
#include "RoomService/RoomServiceCore.h"
#include "RoomService/RoomServiceListener.h"

namespace cardroom::test {

// One connection to a RoomServiceCore as a test sees it: everything the core sent it, in order.
struct CorePeer {
    ConnectionId id = 0;
    std::vector<ServerMessagePtr> received;

    template <class T>
    std::vector<T> All() const {
        std::vector<T> found;
        for (const auto& m : received)
            if (const T* t = std::get_if<T>(m.get())) found.push_back(*t);
        return found;
    }
    template <class T>
    const T* Last() const {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (const T* t = std::get_if<T>(it->get())) return t;
        return nullptr;
    }
    // The codes of the refusals of one request type, in order.
    std::vector<std::int32_t> Refusals(std::string_view request) const {
        std::vector<std::int32_t> codes;
        for (const auto& f : All<RequestFailed>())
            if (f.request == request) codes.push_back(f.code);
        return codes;
    }
    std::vector<std::string_view> Types() const {
        std::vector<std::string_view> types;
        for (const auto& m : received) types.push_back(TypeOf(*m));
        return types;
    }
    void Clear() { received.clear(); }
};

// A core and the peers connected to it, with deterministic resume tokens ("token-1", "token-2" ...), on a
// simulated clock that the test moves.
class CorePeers {
public:
    explicit CorePeers(RoomServiceCoreOptions options = {}) { Reset(std::move(options)); }

    void Reset(RoomServiceCoreOptions options) {
        peers.clear();
        if (!options.tokenSource)
            options.tokenSource = [n = 0]() mutable { return "token-" + std::to_string(++n); };
        if (!options.now) options.now = [this] { return clock.Now(); };
        core = std::make_unique<RoomServiceCore>(std::move(options));
    }

    // A connection from `address` (none: in-process, counted against no share); nullptr when the core
    // refused it, its Disconnected then in `refused`.
    CorePeer* TryOpen(const std::string& address = {}) {
        CorePeer& peer = peers.emplace_back();
        auto id = core->Open([&peer](const ServerMessagePtr& m) { peer.received.push_back(m); }, address);
        if (!id) {
            refused = peer;
            peers.pop_back();
            return nullptr;
        }
        peer.id = *id;
        return &peer;
    }
    CorePeer& Open(const std::string& address = {}) {
        CorePeer* peer = TryOpen(address);
        EXPECT_NE(peer, nullptr) << "the core refused a connection";
        return peer ? *peer : refused;
    }
    // Moves the clock and lets the core end what is due.
    void Pass(double seconds) {
        clock.Advance(seconds);
        core->Tick();
    }
    CorePeer& Connect(const std::string& id, const std::string& version = "2",
                      const std::string& token = "") {
        CorePeer& peer = Open();
        Send(peer, ConnectRequest{version, id, token});
        return peer;
    }
    void Send(CorePeer& peer, ClientMessage message) { core->Receive(peer.id, std::move(message)); }
    void Close(CorePeer& peer) { core->Close(peer.id); }

    CorePeer& Create(const std::string& id, const std::string& room, RoomOptions options = {}) {
        CorePeer& peer = Connect(id);
        Send(peer, CreateRoomRequest{room, std::move(options)});
        return peer;
    }
    CorePeer& Join(const std::string& id, const std::string& room) {
        CorePeer& peer = Connect(id);
        Send(peer, JoinRoomRequest{room});
        return peer;
    }
    void ClearAll() {
        for (auto& p : peers) p.Clear();
    }

    SimulatedClock clock;
    std::unique_ptr<RoomServiceCore> core;
    std::deque<CorePeer> peers;  // a deque keeps the sinks' references valid
    CorePeer refused;            // what the last refused connection was told
};

// Everything a device's RoomService told its listener, as short texts in order ("joined", "changed {k: 1}",
// "master b", "joinFailed 32758" ...), so that tests compare whole sequences.
class RoomEventLog : public RoomServiceListener {
public:
    std::vector<std::string> events;

    // The events since the last Take.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    void OnConnectedToLobby() override { Add("lobby"); }
    void OnDisconnected(std::int32_t code) override { Add("disconnected " + std::to_string(code)); }
    void OnConnectionLost(std::int32_t code) override { Add("lost " + std::to_string(code)); }
    void OnReconnected() override { Add("reconnected"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>&) override { Add("list"); }
    void OnCreatedRoom() override { Add("created"); }
    void OnJoinedRoom() override { Add("joined"); }
    void OnCreateRoomFailed(std::int32_t code, const std::string&) override {
        Add("createFailed " + std::to_string(code));
    }
    void OnJoinRoomFailed(std::int32_t code, const std::string&) override {
        Add("joinFailed " + std::to_string(code));
    }
    void OnJoinRandomFailed(std::int32_t code, const std::string&) override {
        Add("joinRandomFailed " + std::to_string(code));
    }
    void OnLeftRoom() override { Add("left"); }
    void OnRoomPropertiesChanged(const PropertyTable& changed) override {
        Add("changed " + ToString(changed));
    }
    void OnPlayerEntered(const RoomMember& m) override { Add("entered " + m.id); }
    void OnPlayerLeft(const RoomMember& m) override { Add("gone " + m.id); }
    void OnMasterClientSwitched(const RoomMember& m) override { Add("master " + m.id); }
    void OnRoomFlagsChanged() override { Add("flags"); }
    void OnRemoteCall(const RemoteCall& call) override {
        std::string text = "call " + call.method + " from " + call.sender.id;
        for (const auto& a : call.arguments) text += " " + a;
        Add(text);
    }
    void OnRequestFailed(const RequestFailed& f) override {
        Add("failed " + f.request + " " + std::to_string(f.code));
    }

private:
    void Add(std::string text) { events.push_back(std::move(text)); }
};

// A device on a simulated clock with its RoomService, reaching the service through `connector`, its
// identity set and its events logged. Not made current: every frame makes it current while it runs.
struct RoomDevice {
    RoomDevice(const std::string& id, std::shared_ptr<RoomConnector> connector)
        : context(DeviceContext::Options{id, nullptr, nullptr, 1}), service(RoomService::Of(context)) {
        service.SetConnector(std::move(connector));
        service.SetLocalPlayerName(id);
        service.AddListener(&log);
    }
    ~RoomDevice() { service.RemoveListener(&log); }
    RoomDevice(const RoomDevice&) = delete;
    RoomDevice& operator=(const RoomDevice&) = delete;

    // One frame, `seconds` after the last one.
    void Frame(double seconds = 0) { context.Advance(seconds); }
    std::optional<RoomMember> Member(const std::string& id) const {
        for (const auto& m : service.Players())
            if (m.id == id) return m;
        return std::nullopt;
    }

    DeviceContext context;
    RoomService& service;
    RoomEventLog log;
};

}  // namespace cardroom::test
