/*
 * Names the states by number and builds the properties a new room starts with.
 */
#include "Games/CrazyEights/Props.h"

#include "Games/CrazyEights/State.h"

namespace cardroom::CrazyEights {

std::string_view StateName(int value) {
    // The position is the state number: 4 gives "DroppedEight", and -1 falls to the question mark.
    static constexpr std::string_view names[StateCount] = {"Start",        "Shuffle", "Play",  "Dropped",
                                                           "DroppedEight", "Passed",  "Taken", "End"};
    return value >= 0 && value < StateCount ? names[value] : "?";
}

PropertyTable Props::Get() {
    return Initial(static_cast<int>(State::Start), PropChosenSuit);
}

}  // namespace cardroom::CrazyEights
