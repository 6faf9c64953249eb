#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom {

enum class LogLevel { Info, Warning, Error };

// Where one device's log lines go: plain text, one line per event. The lines are written exactly as
// given (other programs and tests read them); the level only picks the stream.
class LogSink {
public:
    LogSink() = default;
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    void ToStderr(bool on) { _stderr = on; }
    bool WritesToStderr() const { return _stderr; }
    // Appends to the file; returns false when it cannot be opened.
    bool ToFile(const std::string& path);
    // Prepended to every line on stderr and in the file (the simulator tags its devices); captured lines
    // stay bare.
    void SetPrefix(std::string prefix) { _prefix = std::move(prefix); }
    // Every line is also handed to the listener (tests capture lines this way).
    void SetListener(std::function<void(LogLevel, const std::string&)> listener) {
        _listener = std::move(listener);
    }

    void Write(LogLevel level, std::string_view line);

private:
    bool _stderr = true;
    std::FILE* _file = nullptr;
    std::string _prefix;
    std::function<void(LogLevel, const std::string&)> _listener;
};

// The current device's log.
namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
}  // namespace Log

// Captures the current device's log lines while it lives (tests); stderr output is silenced meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(std::string_view line) const;
    void Clear() { _lines.clear(); }

private:
    LogSink& _sink;
    bool _hadStderr;
    std::vector<std::string> _lines;
};

}  // namespace cardroom
