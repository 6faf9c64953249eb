#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "RoomService/RoomServiceCore.h"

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

// A core and the peers connected to it, with deterministic resume tokens ("token-1", "token-2" ...).
class CorePeers {
public:
    explicit CorePeers(RoomServiceCoreOptions options = {}) { Reset(std::move(options)); }

    void Reset(RoomServiceCoreOptions options) {
        peers.clear();
        if (!options.tokenSource)
            options.tokenSource = [n = 0]() mutable { return "token-" + std::to_string(++n); };
        core = std::make_unique<RoomServiceCore>(std::move(options));
    }

    CorePeer& Open() {
        CorePeer& peer = peers.emplace_back();
        peer.id = *core->Open([&peer](const ServerMessagePtr& m) { peer.received.push_back(m); });
        return peer;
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

    std::unique_ptr<RoomServiceCore> core;
    std::deque<CorePeer> peers;  // a deque keeps the sinks' references valid
};

}  // namespace cardroom::test
