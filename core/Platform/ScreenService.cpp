/*
 * Passes resolution and screenshot calls to the host stored for the current device, sharing its
 * ownership until SetHost replaces it; setting a null host turns both calls back into no-ops.
 */
#include "Platform/ScreenService.h"

#include "Platform/DeviceContext.h"

namespace cardroom::Screen {

namespace {
struct ScreenState {
    std::shared_ptr<ScreenHost> host;
};
ScreenState& State() {
    return DeviceContext::Current().Statics<ScreenState>();
}
}  // namespace

void SetHost(std::shared_ptr<ScreenHost> host) {
    State().host = std::move(host);
}

void SetResolution(int width, int height) {
    if (auto& host = State().host) host->SetResolution(width, height);
}

void CaptureScreenshot(const std::string& path) {
    if (auto& host = State().host) host->CaptureScreenshot(path);
}

}  // namespace cardroom::Screen
