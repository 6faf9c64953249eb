#pragma once

namespace cardroom {

// Which build the device runs; a few behaviours exist on one kind of build only.
enum class DevicePlatform { Android, Ios, WindowsDesktop, LinuxDesktop, Headless };

// The application's canvases, as far as the logic changes them.
class CanvasScalers {
public:
    virtual ~CanvasScalers() = default;
    // Every canvas, loaded or not, keeps its pixel size whatever the window size.
    virtual void SetConstantPixelSize() = 0;
};

}  // namespace cardroom
