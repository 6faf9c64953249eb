#pragma once

#include <cstdio>
#include <mutex>
#include <string_view>

namespace cardroom::server {

// cardroomd's log: one line per event on stderr (stdout carries only the listening line), written whole
// even when several threads log at once.
class ServerLog {
public:
    void Line(std::string_view line) {
        std::lock_guard guard(_lock);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }

private:
    std::mutex _lock;
};

}  // namespace cardroom::server
