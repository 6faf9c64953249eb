/*
 * Looks the generator up in the current device's context on each call.
 */
#include "Utils/GRandom.h"

#include "Platform/DeviceContext.h"

namespace cardroom {

SubtractiveRandom& GRandom::Instance() {
    return DeviceContext::Current().GRandom();
}

}  // namespace cardroom
