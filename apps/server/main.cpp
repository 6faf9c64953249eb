// cardroomd: the room server. The room-service core on a thread of its own, behind a WebSocket listener
// whose I/O threads read, check and write the JSON frames.
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "ClientConnection.h"
#include "CoreLoop.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "WebSocketServer.h"

using namespace cardroom;
using namespace cardroom::server;

namespace {

int IoThreads(const ServerSettings& settings) {
    if (settings.threads > 0) return settings.threads;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 8);
}

std::string Url(const ServerSettings& settings, std::uint16_t port, bool secure) {
    const bool v6 = settings.address.find(':') != std::string::npos;
    const std::string host = v6 ? "[" + settings.address + "]" : settings.address;
    return std::string(secure ? "wss://" : "ws://") + host + ":" + std::to_string(port);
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
    options.log = [&log](const std::string& line) { log.Line(line); };
    return options;
}

// SIGTERM and SIGINT are taken by one thread with sigwait, so no handler runs inside the I/O threads.
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

int Serve(const ServerSettings& settings) {
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // every thread made from here on inherits it

    ServerLog log;
    CoreLoop* core = nullptr;
    WebSocketServer listener(ListenerOptions(settings, log), [&](const std::shared_ptr<Peer>& peer) {
        auto link = std::make_shared<CoreLink>();
        link->peer = peer;
        link->loop = peer->Loop();
        core->Open(link);
        return std::make_unique<ClientConnection>(std::move(link), *core, settings.limits);
    });
    RoomServiceCoreOptions coreOptions;
    coreOptions.limits = settings.limits;
    coreOptions.seed = static_cast<std::int32_t>(std::random_device()() & 0x7fffffff);
    CoreLoop loop(std::move(coreOptions), listener, log,
                  std::chrono::milliseconds(settings.roomListMilliseconds));
    core = &loop;

    std::printf("listening on %s\n", Url(settings, listener.Port(), listener.Secure()).c_str());
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        log.Line(std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        listener.Shutdown();
    });
    loop.Start();
    listener.Run();
    loop.Stop();
    stopper.join();
    log.Line("stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ServerSettings settings;
    try {
        settings = ServerSettings::Read(std::vector<std::string>(argv + 1, argv + argc), std::getenv);
    } catch (const SettingsError& e) {
        std::cerr << "cardroomd: " << e.what() << '\n';
        return 2;
    }
    if (settings.help) {
        std::cout << ServerSettings::Usage();
        return 0;
    }
    try {
        return Serve(settings);
    } catch (const std::exception& e) {
        std::cerr << "cardroomd: " << e.what() << '\n';
        return 1;
    }
}
