#pragma once

#include <memory>
#include <string>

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

// The window as the screenshot driver uses it: its size in pixels and captures of what it shows.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    virtual void SetResolution(int width, int height) = 0;
    // Saves what the screen shows once the current frame is drawn, as a PNG file at `path`, making missing
    // folders. Returns at once.
    virtual void CaptureScreenshot(const std::string& path) = 0;
};

// The current device's screen; without a host both calls do nothing (headless devices have no screen).
namespace Screen {
void SetHost(std::shared_ptr<ScreenHost> host);
void SetResolution(int width, int height);
void CaptureScreenshot(const std::string& path);
}  // namespace Screen

}  // namespace cardroom
