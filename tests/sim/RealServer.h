#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace cardroom::test {

// cardroomd on a free loopback port, for as long as the object lives, with any settings of `extra`.
class RealServer {
public:
    explicit RealServer(std::vector<std::string> extra = {}) {
        std::vector<std::string> words{CARDROOMD, "--listen", "127.0.0.1", "--port", "0"};
        for (std::string& word : extra) words.push_back(std::move(word));
        _out = SpawnReadingOutput(std::move(words), Errors::Dropped, _pid);
        char line[256];
        // "listening on ws://127.0.0.1:PORT"
        while (_out && std::fgets(line, sizeof line, _out)) {
            const std::string text(line);
            if (auto at = text.find("ws://"); at != std::string::npos) {
                // fgets keeps the newline, so the address is cut before it.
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
