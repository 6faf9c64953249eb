#pragma once

#include <string>

namespace cardroom {

// What this device's player shows of himself: the lobby keeps it current (name field, chosen avatar and
// flag) and a seat claim copies it into the room.
struct LocalProfile {
    std::string Name;
    std::string Avatar;
    std::string Country = "Iceland";

    static LocalProfile& Current();
};

}  // namespace cardroom
