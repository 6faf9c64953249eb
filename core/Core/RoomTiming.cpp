/*
 * Fetches the timings from the current device context, so devices don't share one speed.
 */
#include "Core/RoomTiming.h"

#include "Platform/DeviceContext.h"

namespace cardroom {

RoomTiming& RoomTiming::Current() {
    return DeviceContext::Current().Statics<RoomTiming>();
}

}  // namespace cardroom
