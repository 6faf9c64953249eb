#pragma once

#include <array>
#include <string>

#include "Platform/Elements.h"

namespace cardroom {

// One room of the public room list: its players and maximum, its speed, the flags of its seated players, and
// the button that joins it with its caption.
class RoomEntry : public SceneObject {
public:
    // As many flags as the largest room has seats.
    static constexpr int FlagCount = 4;

    explicit RoomEntry(std::string name = "RoomEntry");

    // A new entry like this one (the template), hidden like it.
    std::unique_ptr<RoomEntry> Copy(std::string name) const;

    std::array<Image, FlagCount> Countries{Image("Country0"), Image("Country1"), Image("Country2"),
                                           Image("Country3")};
    Text Status{"Status"};
    Text Speed{"Speed"};
    // The level of the room's computer players, translated.
    Text Level{"Level"};
    Button Join{"Join"};
    Text JoinText{"JoinText"};
};

}  // namespace cardroom
