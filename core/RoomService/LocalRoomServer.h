#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "RoomService/RoomServiceCore.h"
#include "RoomService/RoomTransport.h"

namespace cardroom {

class Clock;
class DeviceContext;

// Delays of the messages one device receives, drawn uniformly from [min, max] seconds of that device's
// clock. Messages still arrive in the order the core sent them.
struct DeliveryDelay {
    double min = 0;
    double max = 0;
};

// A room service inside the process: one RoomServiceCore that the devices of a test, of the simulator or of
// the offline mode connect to. Requests reach the core when they are sent; what the core sends waits in the
// receiving device's inbox until its delay has passed and the device's next frame delivers it. Safe to use
// from several threads (one lock around the core).
class LocalRoomServer {
public:
    struct Options {
        RoomServiceCoreOptions core;
        std::int32_t delaySeed = 1;  // seeds the delays of every attached device, in attach order
    };

    LocalRoomServer();
    explicit LocalRoomServer(Options options);
    ~LocalRoomServer();
    LocalRoomServer(const LocalRoomServer&) = delete;
    LocalRoomServer& operator=(const LocalRoomServer&) = delete;

    // A connector whose connections receive with the delay, timed by `clock` (which may be null when
    // there is no delay). The clock must outlive the connections.
    std::shared_ptr<RoomConnector> ConnectorFor(const Clock* clock, DeliveryDelay delay = {});
    // Makes the device's RoomService connect here.
    void Attach(DeviceContext& device, DeliveryDelay delay = {});

    // Runs `work` on the core under the server's lock (inspection in tests, PublishRoomList).
    template <class Work>
    auto WithCore(Work&& work) {
        auto guard = Lock();
        return work(Core());
    }

    struct Shared;

private:
    std::unique_lock<std::mutex> Lock();
    RoomServiceCore& Core();
    std::shared_ptr<Shared> _shared;
};

}  // namespace cardroom
