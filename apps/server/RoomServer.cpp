#include "RoomServer.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>

#include "ClientConnection.h"
#include "CoreLoop.h"
#include "Network/RoomProtocol.h"
#include "Network/TransportErrorCode.h"
#include "RedisRoomStore.h"
#include "ServerLog.h"
#include "Utils/SecureRandom.h"
#include "WebSocketServer.h"

namespace cardroom::server {

namespace {

int IoThreads(const ServerSettings& settings) {
    if (settings.threads > 0) return settings.threads;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 8);
}

// What the descriptor limit leaves for connections: the service's own maximum of connections, and the
// sessions beyond it that are accepted only to be told the service is full.
struct ConnectionRoom {
    std::size_t connections;
    std::size_t spare;
};

// Descriptors open now: those the process was given or opened before the server (an embedding program's
// own included).
std::size_t DescriptorsInUse() {
    std::size_t open = 0;
    if (DIR* listing = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(listing)) open += entry->d_name[0] != '.';
        ::closedir(listing);
        return open > 0 ? open - 1 : 0;  // the listing's own
    }
    return 3;
}

// The soft descriptor limit is raised to the hard one; what the process holds already and what it needs
// besides its connections (the listener, each I/O loop's poller, wake-up and timer descriptors, a
// certificate being read, some slack) is kept back, and so is room for the spare sessions, so that a full
// server answers a newcomer with its refusal instead of running out of descriptors and failing to accept.
ConnectionRoom RoomForConnections(std::size_t wanted, int loops, ServerLog& log) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return {wanted, std::max<std::size_t>(wanted / 16, 1)};
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    const std::size_t inUse = DescriptorsInUse();
    const std::size_t kept = inUse + 32 + 4 * static_cast<std::size_t>(loops);
    const std::size_t descriptors = limit.rlim_cur == RLIM_INFINITY
                                        ? std::numeric_limits<std::size_t>::max()
                                        : static_cast<std::size_t>(limit.rlim_cur);
    if (descriptors < kept + 2)
        throw std::runtime_error("the descriptor limit of " + std::to_string(descriptors) +
                                 " leaves no room for connections; raise it (ulimit -n)");
    const std::size_t usable = descriptors - kept;
    const std::size_t spare = std::clamp<std::size_t>(usable / 16, 1, 256);
    if (wanted <= usable - spare) return {wanted, std::min(spare, wanted)};
    log.Line("at most " + std::to_string(usable - spare) + " connections (--max-connections " +
             std::to_string(wanted) + "): the descriptor limit is " + std::to_string(descriptors) + ", " +
             std::to_string(inUse) + " in use at start");
    return {usable - spare, spare};
}

WebSocketServerOptions ListenerOptions(const ServerSettings& settings, ServerLog& log) {
    WebSocketServerOptions options;
    options.address = settings.address;
    options.port = settings.port;
    options.threads = IoThreads(settings);
    options.maxFrame = settings.limits.maxFrameBytes;
    options.maxQueuedBytes = settings.limits.maxQueuedBytesPerConnection;
    options.maxBufferedBytes = settings.maxBufferedBytes;
    // A little over the service's share, so that the first connections over it are told why.
    const std::size_t perAddress = settings.limits.maxConnectionsPerAddress;
    options.maxSessionsPerAddress = perAddress + std::min<std::size_t>(perAddress, 4);
    options.idleSeconds = settings.idleSeconds;
    options.certificateFile = settings.certificateFile;
    options.keyFile = settings.keyFile;
    // Nodes of a shared store send their clients to another node, where their places wait for them.
    options.farewell = RoomProtocol::Encode(ServerMessage(Disconnected{
        RoomErrorCode::ServerShuttingDown, settings.store.empty()
                                               ? "the server is shutting down"
                                               : "the server is shutting down: connect to another server of "
                                                 "the same rooms, where your place is held"}));
    options.log = [&log](const std::string& line) { log.Line(line); };
    return options;
}

}  // namespace

struct RoomServer::Impl {
    ServerSettings settings;
    std::unique_ptr<ServerLog> log;
    std::unique_ptr<WebSocketServer> listener;
    std::unique_ptr<CoreLoop> core;
    std::shared_ptr<RedisRoomStore> store;  // shared rooms, when the settings name a store
    std::thread io;
};

RoomServer::RoomServer() = default;

RoomServer::~RoomServer() {
    Stop();
}

std::uint16_t RoomServer::Start(const ServerSettings& settings, LogSink log) {
    if (_impl) throw std::logic_error("the room server is already running");
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->log = std::make_unique<ServerLog>(std::move(log));
    Impl& s = *impl;
    const ConnectionRoom room =
        RoomForConnections(s.settings.limits.maxConnections, IoThreads(s.settings), *s.log);
    s.settings.limits.maxConnections = room.connections;
    WebSocketServerOptions listenerOptions = ListenerOptions(s.settings, *s.log);
    listenerOptions.maxConnections = room.connections + room.spare;
    // The listener binds at once but accepts nothing before its loops run, by which time the core exists.
    s.listener = std::make_unique<WebSocketServer>(
        std::move(listenerOptions), [&s](const std::shared_ptr<Peer>& peer) {
            auto link = std::make_shared<CoreLink>();
            link->peer = peer;
            link->loop = peer->Loop();
            s.core->Open(link);
            return std::make_unique<ClientConnection>(std::move(link), *s.core, s.settings);
        });
    RoomServiceCoreOptions coreOptions;
    coreOptions.limits = s.settings.limits;
    coreOptions.seed = static_cast<std::int32_t>(std::random_device()() & 0x7fffffff);
    coreOptions.secureRoomNames = true;
    if (auto nodes = s.settings.StoreNodes(); !nodes.empty()) {
        // The store only posts once started, and the core exists by then.
        RedisStoreOptions store;
        store.nodes = std::move(nodes);
        store.logLength = s.settings.storeLogLength;
        store.node = SecureRandomHex(8);
        store.lease = std::chrono::milliseconds(s.settings.storeLeaseMilliseconds);
        store.reconnectWindow = std::chrono::seconds(s.settings.limits.reconnectWindowSeconds);
        s.log->Line("node " + store.node + " keeps its rooms in redis at " + s.settings.store);
        s.store = std::make_shared<RedisRoomStore>(
            std::move(store), [&s](std::function<void()> work) { s.core->Post(std::move(work)); }, *s.log);
        coreOptions.shared = s.store;
    }
    s.core = std::make_unique<CoreLoop>(std::move(coreOptions), *s.listener, *s.log,
                                        std::chrono::milliseconds(s.settings.roomListMilliseconds));
    s.core->Start();
    if (s.store) s.store->Start();
    s.io = std::thread([listener = s.listener.get()] { listener->Run(); });
    s.log->Line("listening on " + s.listener->Url());
    _impl = std::move(impl);
    return _impl->listener->Port();
}

void RoomServer::Stop() {
    if (!_impl) return;
    _impl->listener->Shutdown();
    _impl->io.join();
    _impl->core->Stop();
    // After the core, whose last members' leaving still goes to the store.
    if (_impl->store) _impl->store->Stop();
    _impl->log->Line("stopped");
    _impl.reset();
}

bool RoomServer::Running() const {
    return _impl != nullptr;
}

std::string RoomServer::Url() const {
    return _impl ? _impl->listener->Url() : std::string();
}

RoomServerStats RoomServer::Stats() const {
    return _impl ? _impl->core->Stats() : RoomServerStats{};
}

}  // namespace cardroom::server
