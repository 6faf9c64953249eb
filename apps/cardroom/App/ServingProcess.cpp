/*
 * Runs a room server on the loopback address until a stop signal arrives or nobody has used it for
 * a while. The process that started it learns the outcome from one line on standard output, so log
 * lines go to standard error. Run blocks the signals, starts the server, reports, and then polls.
 */
#include "ServingProcess.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include "RoomServer.h"

namespace cardroom {

namespace {

constexpr long PollMilliseconds = 200;

// The loop ends one short of argc so that a value always follows the flag. A number out of range
// is passed over: "--port 70000" alone gives the default port.
std::uint16_t PortArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--port") == 0) {
            const long port = std::strtol(argv[i + 1], nullptr, 10);
            if (port >= 0 && port <= 65535) return static_cast<std::uint16_t>(port);
        }
    return server::DefaultPort;
}

void ServerLine(std::string_view line) {
    std::fprintf(stderr, "room server: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

bool ServingProcess::Requested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], ServeFlag) == 0) return true;
    return false;
}

int ServingProcess::Run(int argc, char** argv) {
    // The stop signals are taken on this thread between the looks at the server, none inside its threads.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // New threads inherit this mask, so it must be set before Start creates any.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    server::ServerSettings settings;
    settings.address = "127.0.0.1";  // never reachable from other machines
    settings.port = PortArgument(argc, argv);
    settings.threads = 1;  // a few windows on one machine
    server::RoomServer rooms;
    try {
        rooms.Start(settings, ServerLine);
    } catch (const std::runtime_error& e) {
        std::printf("%s\n", PortTaken);
        std::fflush(stdout);
        std::fprintf(stderr, "room server: %s\n", e.what());
        return 3;
    }
    std::printf("%s%s\n", ListeningPrefix, rooms.Url().c_str());
    // Output to a file is held in a buffer; unflushed, the line would not reach the starter, which
    // waits for its line end.
    std::fflush(stdout);

    bool served = false;
    double quiet = 0;  // seconds with no connection and no room
    const timespec poll{0, PollMilliseconds * 1000000};
    for (;;) {
        // Both the pause between looks and the check for a signal: it returns the signal's number,
        // or -1 once 200 ms have passed.
        if (sigtimedwait(&stop, nullptr, &poll) > 0) break;
        const auto stats = rooms.Stats();
        served = served || stats.connections > 0;
        // One connection or room sets the count back to 0, so about five quiet looks in a row make
        // up LingerSeconds.
        quiet = stats.connections == 0 && stats.rooms == 0 ? quiet + PollMilliseconds / 1000.0 : 0;
        if (quiet >= (served ? LingerSeconds : FirstConnectionSeconds)) break;
    }
    rooms.Stop();
    return 0;
}

}  // namespace cardroom
