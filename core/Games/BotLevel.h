#pragma once

#include <string_view>

namespace cardroom {

// How the computer players of a room play: the classic policies, or the strong player that searches over
// what its seat can see. Travels as its name in the room key "level"; a name a device does not know means
// the classic level, so that rooms of newer devices still play on older ones.
enum class BotLevel { Classic, Strong };

inline constexpr const char* PropBotLevel = "level";

constexpr std::string_view BotLevelName(BotLevel level) {
    return level == BotLevel::Strong ? "strong" : "classic";
}

constexpr BotLevel BotLevelOf(std::string_view name) {
    return name == "strong" ? BotLevel::Strong : BotLevel::Classic;
}

}  // namespace cardroom
