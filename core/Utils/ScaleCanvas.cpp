/*
 * Switches the scalers once, at construction, and keeps no reference to them.
 */
#include "Utils/ScaleCanvas.h"

namespace cardroom {

ScaleCanvas::ScaleCanvas(DevicePlatform platform, CanvasScalers& scalers) {
    if (platform == DevicePlatform::WindowsDesktop) scalers.SetConstantPixelSize();
}

}  // namespace cardroom
