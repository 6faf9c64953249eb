#pragma once

#include <cstdint>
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
};

}  // namespace cardroom
