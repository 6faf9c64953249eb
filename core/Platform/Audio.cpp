#include "Platform/Audio.h"

#include <algorithm>

#include "Platform/DeviceContext.h"

namespace cardroom::Audio {

namespace {
struct AudioState {
    std::shared_ptr<AudioService> service;
    double volume = 1;
};
AudioState& State() {
    return DeviceContext::Current().Statics<AudioState>();
}
}  // namespace

void SetService(std::shared_ptr<AudioService> service) {
    AudioState& state = State();
    state.service = std::move(service);
    if (state.service) state.service->SetMasterVolume(state.volume);
}

void SetMasterVolume(double volume) {
    AudioState& state = State();
    state.volume = std::clamp(volume, 0.0, 1.0);
    if (state.service) state.service->SetMasterVolume(state.volume);
}

double MasterVolume() {
    return State().volume;
}

}  // namespace cardroom::Audio
