#pragma once

#include "Platform/ScreenService.h"

namespace cardroom {

// On the Windows desktop build the canvases keep a constant pixel size; every other build leaves them be.
class ScaleCanvas {
public:
    ScaleCanvas(DevicePlatform platform, CanvasScalers& scalers);
};

}  // namespace cardroom
