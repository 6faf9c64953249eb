#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "RoomService/LogText.h"

namespace cardroom::server {

// The server's log: one line per event, written whole even when several threads log at once. Without a
// sink the lines go to stderr (cardroomd's stdout carries only the listening line). What reaches it has its
// outside values escaped already; a control character that still got into a line is escaped here, so no
// line ever splits into two.
class ServerLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    explicit ServerLog(Sink sink = nullptr) : _sink(std::move(sink)) {}

    void Line(std::string_view raw) {
        const std::string line = LogLine(raw);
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
