#include "RoomServer.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <thread>

#include "ClientConnection.h"
#include "CoreLoop.h"
#include "Network/RoomProtocol.h"
#include "Network/TransportErrorCode.h"
#include "ServerLog.h"
#include "WebSocketServer.h"

namespace cardroom::server {

namespace {

int IoThreads(const ServerSettings& settings) {
    if (settings.threads > 0) return settings.threads;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 8);
}

WebSocketServerOptions ListenerOptions(const ServerSettings& settings, ServerLog& log) {
    WebSocketServerOptions options;
    options.address = settings.address;
    options.port = settings.port;
    options.threads = IoThreads(settings);
    options.maxFrame = settings.limits.maxFrameBytes;
    options.maxQueuedBytes = settings.limits.maxQueuedBytesPerConnection;
    options.maxConnections = settings.limits.maxConnections;
    options.idleSeconds = settings.idleSeconds;
    options.certificateFile = settings.certificateFile;
    options.keyFile = settings.keyFile;
    options.farewell = RoomProtocol::Encode(
        ServerMessage(Disconnected{RoomErrorCode::ServerShuttingDown, "the server is shutting down"}));
    options.log = [&log](const std::string& line) { log.Line(line); };
    return options;
}

}  // namespace

struct RoomServer::Impl {
    ServerSettings settings;
    std::unique_ptr<ServerLog> log;
    std::unique_ptr<WebSocketServer> listener;
    std::unique_ptr<CoreLoop> core;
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
    // The listener binds at once but accepts nothing before its loops run, by which time the core exists.
    s.listener = std::make_unique<WebSocketServer>(
        ListenerOptions(s.settings, *s.log), [&s](const std::shared_ptr<Peer>& peer) {
            auto link = std::make_shared<CoreLink>();
            link->peer = peer;
            link->loop = peer->Loop();
            s.core->Open(link);
            return std::make_unique<ClientConnection>(std::move(link), *s.core, s.settings);
        });
    RoomServiceCoreOptions coreOptions;
    coreOptions.limits = s.settings.limits;
    coreOptions.seed = static_cast<std::int32_t>(std::random_device()() & 0x7fffffff);
    s.core = std::make_unique<CoreLoop>(std::move(coreOptions), *s.listener, *s.log,
                                        std::chrono::milliseconds(s.settings.roomListMilliseconds));
    s.core->Start();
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
