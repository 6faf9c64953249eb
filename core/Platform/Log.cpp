/*
 * Writes each log line to stderr, a file and a listener, whichever are set. The Log functions pick
 * the current device's sink, and LogCapture borrows that sink's listener slot and stderr switch
 * for its lifetime.
 */
#include "Platform/Log.h"

#include <algorithm>

#include "Platform/DeviceContext.h"

namespace cardroom {

LogSink::~LogSink() {
    if (_file) std::fclose(_file);
}

bool LogSink::ToFile(const std::string& path) {
    // Opened before the old file is closed, so a failed open leaves the previous log in use.
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    if (_file) std::fclose(_file);
    _file = f;
    return true;
}

void LogSink::Write(LogLevel level, std::string_view line) {
    if (_stderr)
        std::fprintf(stderr, "%s%.*s\n", _prefix.c_str(), static_cast<int>(line.size()), line.data());
    if (_file) {
        std::fprintf(_file, "%s%.*s\n", _prefix.c_str(), static_cast<int>(line.size()), line.data());
        // Flushed per line, so lines already written outlast a crash of the program.
        std::fflush(_file);
    }
    if (_listener) _listener(level, std::string(line));
}

namespace Log {
void Info(std::string_view line) {
    DeviceContext::Current().Log().Write(LogLevel::Info, line);
}
void Warning(std::string_view line) {
    DeviceContext::Current().Log().Write(LogLevel::Warning, line);
}
void Error(std::string_view line) {
    DeviceContext::Current().Log().Write(LogLevel::Error, line);
}
}  // namespace Log

LogCapture::LogCapture() : _sink(DeviceContext::Current().Log()), _hadStderr(_sink.WritesToStderr()) {
    _sink.ToStderr(false);
    _sink.SetListener([this](LogLevel, const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() {
    // The listener holds a pointer to this object and must go before it does.
    _sink.SetListener(nullptr);
    _sink.ToStderr(_hadStderr);
}

// Matches a whole line, not part of one.
bool LogCapture::Contains(std::string_view line) const {
    return std::find(_lines.begin(), _lines.end(), line) != _lines.end();
}

}  // namespace cardroom
