#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace cardroom::test {

// What becomes of a child's errors: shown with the test's, dropped, or read on the returned stream with its
// output (a server's log).
enum class Errors { Shown, Dropped, Read };

// Starts `words` (the program first: a path, or a name found on PATH) with its standard output on the
// returned stream, which the test reads to know what the process is doing; no other descriptor of the
// test's is passed on. `pid` is 0 when it could not be started (the stream then only ends).
inline std::FILE* SpawnReadingOutput(std::vector<std::string> words, Errors errors, pid_t& pid) {
    pid = 0;
    int out[2];
    if (::pipe(out) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (errors == Errors::Read) posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Nothing else of the test's goes with it: a child holding a copy of a socket keeps that connection
    // open after the test closed it (a Redis restarted under live room connections held their peers'
    // ends until it ended).
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (errors == Errors::Dropped) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    return ::fdopen(out[0], "r");
}

}  // namespace cardroom::test
