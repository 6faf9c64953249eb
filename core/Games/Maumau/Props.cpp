/*
 * Names the states for display and fills the keys of a new room.
 */
#include "Games/Maumau/Props.h"

#include "Games/Maumau/State.h"

namespace cardroom::Maumau {

std::string_view StateName(int value) {
    // In the order of State: 4 gives "DroppedJack", 9 gives "?".
    static constexpr std::string_view names[StateCount] = {
        "Start", "Shuffle", "Play", "Dropped", "DroppedJack", "Passed", "Surrended", "Taken", "End"};
    return value >= 0 && value < StateCount ? names[value] : "?";
}

PropertyTable Props::Get() {
    PropertyTable props = Initial(static_cast<int>(State::Start), PropChosenSuit);
    // ReadRoomKeys in Game falls back to these same three values.
    props.Set(PropTaken, false);
    props.Set(PropClockwise, true);
    props.Set(PropSevens, 0);
    return props;
}

}  // namespace cardroom::Maumau
