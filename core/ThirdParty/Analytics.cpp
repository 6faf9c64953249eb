#include "ThirdParty/Analytics.h"

#include "Platform/Log.h"

namespace cardroom {

Analytics::Analytics() {
    // Its object is cycled once on creation, as every service object that the scene may hold inactive.
    SetActive(false);
    SetActive(true);
}

void Analytics::LogEvent(std::string_view eventCategory, std::string_view eventAction,
                         std::string_view eventLabel, std::int64_t value) {
    Write("event " + std::string(eventCategory) + "|" + std::string(eventAction) + "|" +
          std::string(eventLabel) + " - " + std::to_string(value));
}

void Analytics::LogScreen(std::string_view title) {
    Write("screen " + std::string(title));
}

bool Analytics::SetFile(const std::string& path) {
    if (_file.is_open()) _file.close();
    _file.open(path, std::ios::app);
    return _file.is_open();
}

void Analytics::Write(const std::string& line) {
    Log::Info(line);
    // Flushed at once: whoever reads the file reads it while the app runs.
    if (_file.is_open()) _file << line << std::endl;
}

}  // namespace cardroom
