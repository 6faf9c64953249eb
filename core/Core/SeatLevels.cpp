/*
 * Fetches the SeatLevels kept in the statics of the current device.
 */
#include "Core/SeatLevels.h"

#include "Platform/DeviceContext.h"

namespace cardroom {

SeatLevels& SeatLevels::Current() {
    return DeviceContext::Current().Statics<SeatLevels>();
}

}  // namespace cardroom
