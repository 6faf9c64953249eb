#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace cardroom::test {

// cardroomd on a free loopback port, for as long as the object lives, with any settings of `extra`.
class RealServer {
public:
    explicit RealServer(std::vector<std::string> extra = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char program[] = CARDROOMD;
        char host[] = "--listen";
        char loopback[] = "127.0.0.1";
        char portFlag[] = "--port";
        char anyPort[] = "0";
        std::vector<char*> argv{program, host, loopback, portFlag, anyPort};
        for (std::string& word : extra) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, CARDROOMD, &actions, nullptr, argv.data(), environ) != 0) _pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        _out = fdopen(out[0], "r");
        char line[256];
        // "listening on ws://127.0.0.1:PORT"
        while (_out && std::fgets(line, sizeof line, _out)) {
            const std::string text(line);
            if (auto at = text.find("ws://"); at != std::string::npos) {
                Url = text.substr(at, text.find_first_of("\r\n", at) - at);
                break;
            }
        }
    }
    ~RealServer() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        if (_out) std::fclose(_out);
    }
    std::string Url;

private:
    pid_t _pid = 0;
    std::FILE* _out = nullptr;
};

}  // namespace cardroom::test
