#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "Utils/Singleton.h"

namespace cardroom {

// The analytics log: screen views and room events become log lines; nothing is sent anywhere.
class Analytics : public Singleton<Analytics> {
public:
    Analytics();
    // "event {category}|{action}|{label} - {value}"
    void LogEvent(std::string_view eventCategory, std::string_view eventAction, std::string_view eventLabel,
                  std::int64_t value);
    // "screen {title}"
    void LogScreen(std::string_view title);
    // Every later line is also appended to this file (a deployment setting); false when it cannot be
    // opened, and the lines then go only to the log.
    bool SetFile(const std::string& path);

private:
    void Write(const std::string& line);

    std::ofstream _file;
};

}  // namespace cardroom
