#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string_view>

namespace cardroom::server {

// The server's log: one line per event, written whole even when several threads log at once. Without a
// sink the lines go to stderr (cardroomd's stdout carries only the listening line).
class ServerLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    explicit ServerLog(Sink sink = nullptr) : _sink(std::move(sink)) {}

    void Line(std::string_view line) {
        std::lock_guard guard(_lock);
        if (_sink) return _sink(line);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }

private:
    std::mutex _lock;
    Sink _sink;
};

}  // namespace cardroom::server
