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
    Log::Info("event " + std::string(eventCategory) + "|" + std::string(eventAction) + "|" +
              std::string(eventLabel) + " - " + std::to_string(value));
}

void Analytics::LogScreen(std::string_view title) {
    Log::Info("screen " + std::string(title));
}

}  // namespace cardroom
