// cardroomd: the room server. Reads its settings, serves until SIGTERM or SIGINT, then closes every
// connection with a closing handshake and exits 0.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "RoomServer.h"

using namespace cardroom::server;

namespace {

// The stop signals are taken with sigwait on the main thread, so no handler runs inside the server's
// threads; they inherit the blocked mask.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

int Serve(const ServerSettings& settings) {
    const sigset_t signals = BlockStopSignals();
    RoomServer server;
    server.Start(settings);
    std::printf("listening on %s\n", server.Url().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&signals, &signal);
    std::cerr << "stopping on " << (signal == SIGTERM ? "SIGTERM" : "SIGINT") << std::endl;
    server.Stop();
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
