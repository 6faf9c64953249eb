#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RoomService/SharedRooms.h"

namespace cardroom::server {

class ServerLog;

struct RedisStoreOptions {
    // "HOST:PORT" of the Redis server.
    std::vector<std::string> nodes;
    // Entries each room's change log keeps for processes that missed some (a blip in their connection).
    std::size_t logLength = 1000;
    // This node's name in the store, and its lease: renewed three times a lease, and when it runs out the
    // other nodes count this node's members as dropped.
    std::string node;
    std::chrono::milliseconds lease{3000};
    // How long a dropped member's place is held (the service's reconnection window).
    std::chrono::milliseconds reconnectWindow{60000};
};

// Shared rooms in Redis. Each room is a few keys under the room's hash tag: a script decides every change
// (compare-and-set, joins, leaves, the master client) and appends it to the room's log stream with the
// next position, publishing it on the room's sharded channel in the same step. A process subscribes to
// the rooms its members are in and reads the log from where it is whenever it sees a gap or its
// subscription was interrupted. The Redis connections run on a thread of their own; every answer and entry
// is handed to `post`, which must run it on the core's thread.
class RedisRoomStore final : public SharedRooms {
public:
    RedisRoomStore(RedisStoreOptions options, std::function<void(std::function<void()>)> post,
                   ServerLog& log);
    ~RedisRoomStore() override;

    // Connects (and keeps reconnecting); the store answers with StoreUnavailable while it cannot reach Redis.
    void Start();
    // Ends the connections and the thread; nothing is posted after it returns.
    void Stop();

    void SetListener(Listener listener) override;
    void Claim(const std::string& id, const std::string& presented, const std::string& fresh,
               std::size_t keepSeconds, std::function<void(Claimed)> done) override;
    void Create(const std::string& appVersion, const std::string& name, const RoomOptions& options,
                std::int32_t maxPlayers, const std::string& maker, std::function<void(Joined)> done) override;
    void Join(const std::string& appVersion, const std::string& name, const std::string& id,
              std::function<void(Joined)> done) override;
    void Leave(const std::string& appVersion, const std::string& name, const std::string& id,
               bool dropped) override;
    void Release(const std::string& appVersion, const std::string& name, const std::string& id) override;
    void Write(const std::string& appVersion, const std::string& name, const std::string& writer,
               const PropertyTable& changes, const PropertyTable& expected,
               const StringArray& lobbyProperties, const RoomServiceLimits& limits,
               std::function<void(Written)> done) override;
    void SetFlags(const std::string& appVersion, const std::string& name, std::optional<bool> visible,
                  std::optional<bool> open) override;
    void SetMaster(const std::string& appVersion, const std::string& name, const std::string& requester,
                   const std::string& target, Done done) override;
    void Call(const std::string& appVersion, const std::string& name, const RemoteCall& call,
              const std::string& target, Done done) override;
    void Unwatch(const std::string& appVersion, const std::string& name) override;
    void WatchList(const std::string& appVersion) override;
    void UnwatchList(const std::string& appVersion) override;

    struct Impl;

private:
    std::shared_ptr<Impl> _impl;
};

// The prefix of every key of a room: its hash tag holds the application version and the name, so that all
// of a room's keys (and its channel) live in one cluster slot.
std::string RedisRoomKey(const std::string& appVersion, const std::string& name);

}  // namespace cardroom::server
