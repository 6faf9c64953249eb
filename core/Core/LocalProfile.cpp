/*
 * Fetches the profile through the current device context, not a process-wide global.
 */
#include "Core/LocalProfile.h"

#include "Platform/DeviceContext.h"

namespace cardroom {

LocalProfile& LocalProfile::Current() {
    return DeviceContext::Current().Statics<LocalProfile>();
}

}  // namespace cardroom
