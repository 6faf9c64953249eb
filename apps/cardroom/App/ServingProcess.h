#pragma once

#include <cstdint>
#include <string>

namespace cardroom {

// The room server the app starts for the windows of one machine runs in a process of its own: the app's
// program started again with ServeFlag, so that it outlives the window that started it while other windows
// play in its rooms. It serves on 127.0.0.1 and ends by itself once no window is connected and no room waits
// for a player to come back (a dropped player's place is held for the reconnection window).
namespace ServingProcess {

inline constexpr const char* ServeFlag = "--serve-rooms";

// The first line the serving process writes on its standard output: "listening on URL" once it serves, or
// PortTaken when another server holds the port (whose rooms are then the ones to join).
inline constexpr const char* ListeningPrefix = "listening on ";
inline constexpr const char* PortTaken = "port taken";

// Seconds without a connection or a room after which the serving process ends, and before the first window
// has connected.
inline constexpr double LingerSeconds = 1;
inline constexpr double FirstConnectionSeconds = 30;

// True when the program was started to serve (its arguments hold ServeFlag).
bool Requested(int argc, char** argv);
// Serves on the loopback port named by "--port N" among the arguments (0: any free one) until the end
// above or SIGTERM; the process's exit status.
int Run(int argc, char** argv);

}  // namespace ServingProcess

}  // namespace cardroom
