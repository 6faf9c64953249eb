/*
 * Connects devices to a room core in the same process, with one mutex around it. A connector opens
 * connections; each gets a transport that passes requests straight into the core and a sink that
 * stamps the core's answers with a ready time and pushes them to the device's inbox. Server,
 * connectors and transports share ownership of the core and its lock, so a connection can outlive
 * the LocalRoomServer object that it came from.
 */
#include "RoomService/LocalRoomServer.h"

#include "Platform/Clock.h"
#include "Platform/DeviceContext.h"
#include "RoomService/RoomService.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom {

// The mutex is not recursive: code that runs under it, such as work given to WithCore, must not
// send on or close a transport of the same server, or it deadlocks.
struct LocalRoomServer::Shared {
    explicit Shared(Options options) : core(std::move(options.core)), nextDelaySeed(options.delaySeed) {}
    std::mutex lock;
    RoomServiceCore core;
    std::int32_t nextDelaySeed;
};

namespace {

class LocalTransport final : public RoomTransport {
public:
    LocalTransport(std::shared_ptr<LocalRoomServer::Shared> shared, std::optional<ConnectionId> id)
        : _shared(std::move(shared)), _id(id) {}
    ~LocalTransport() override { Close(); }

    void Send(ClientMessage message) override {
        std::lock_guard guard(_shared->lock);
        // Without an id, because the connection was closed or never accepted, the message is
        // dropped.
        if (_id) _shared->core.Receive(*_id, std::move(message));
    }

    void Close() override {
        std::lock_guard guard(_shared->lock);
        if (_id) _shared->core.Close(*_id);
        // Forgetting the id makes a second Close harmless, which the destructor relies on after an
        // explicit one.
        _id.reset();
    }

private:
    std::shared_ptr<LocalRoomServer::Shared> _shared;
    std::optional<ConnectionId> _id;
};

// What one connection receives is held for a random delay, drawn from the connector's own generator.
class DelayedSink {
public:
    DelayedSink(std::shared_ptr<RoomInbox> inbox, const Clock* clock, DeliveryDelay delay,
                std::shared_ptr<SubtractiveRandom> random)
        : _inbox(std::move(inbox)), _clock(clock), _delay(delay), _random(std::move(random)) {}

    void operator()(const ServerMessagePtr& message) const { _inbox->Push(message, ReadyAt()); }

private:
    // With a delay of 0.1 to 0.3 and a draw of 0.5, the message is ready 0.2 seconds from now.
    // Each message draws anew, so a later one can get an earlier time than the one before it. No
    // clock, or a maximum of 0 or less, gives 0.
    double ReadyAt() const {
        if (!_clock || _delay.max <= 0) return 0;
        return _clock->Now() + _delay.min + _random->NextDouble() * (_delay.max - _delay.min);
    }

    std::shared_ptr<RoomInbox> _inbox;
    const Clock* _clock;
    DeliveryDelay _delay;
    // Shared, so that copies of the sink and later connections of the same connector continue one
    // sequence instead of repeating it.
    std::shared_ptr<SubtractiveRandom> _random;
};

class LocalConnector final : public RoomConnector {
public:
    LocalConnector(std::shared_ptr<LocalRoomServer::Shared> shared, const Clock* clock, DeliveryDelay delay,
                   std::int32_t seed)
        : _shared(std::move(shared)),
          _clock(clock),
          _delay(delay),
          _random(std::make_shared<SubtractiveRandom>(seed)) {}

    std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) override {
        std::lock_guard guard(_shared->lock);
        // A full service tells the connection so through its sink.
        auto id = _shared->core.Open(DelayedSink(inbox, _clock, _delay, _random));
        // A refused connection still gets a transport; its id is empty, so Send and Close do
        // nothing to the core.
        return std::make_unique<LocalTransport>(_shared, id);
    }

private:
    std::shared_ptr<LocalRoomServer::Shared> _shared;
    const Clock* _clock;
    DeliveryDelay _delay;
    std::shared_ptr<SubtractiveRandom> _random;
};

}  // namespace

LocalRoomServer::LocalRoomServer() : LocalRoomServer(Options{}) {}

LocalRoomServer::LocalRoomServer(Options options) : _shared(std::make_shared<Shared>(std::move(options))) {}

LocalRoomServer::~LocalRoomServer() = default;

std::shared_ptr<RoomConnector> LocalRoomServer::ConnectorFor(const Clock* clock, DeliveryDelay delay) {
    std::lock_guard guard(_shared->lock);
    // Each connector takes the next seed: starting from 1, the first three get 1, 2 and 3. The
    // counter is shared, hence the lock.
    return std::make_shared<LocalConnector>(_shared, clock, delay, _shared->nextDelaySeed++);
}

void LocalRoomServer::Attach(DeviceContext& device, DeliveryDelay delay) {
    // ConnectorFor takes the lock itself, so it must not be held here.
    RoomService::Of(device).SetConnector(ConnectorFor(&device.GetClock(), delay));
}

std::unique_lock<std::mutex> LocalRoomServer::Lock() {
    return std::unique_lock(_shared->lock);
}

// Takes no lock; the caller has to hold the one from Lock() for as long as it uses the reference.
RoomServiceCore& LocalRoomServer::Core() {
    return _shared->core;
}

}  // namespace cardroom
