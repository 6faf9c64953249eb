#include "Platform/Audio.h"

#include <algorithm>
#include <map>
#include <string>

#include "Platform/DeviceContext.h"

namespace cardroom::Audio {

namespace {
class SilentSource final : public AudioSource {
public:
    void Play() override {}
    double ClipLength() const override { return 1; }
};

struct AudioState {
    std::shared_ptr<AudioService> service;
    double volume = 1;
    std::map<std::string, std::unique_ptr<AudioSource>, std::less<>> clips;
};
AudioState& State() {
    return DeviceContext::Current().Statics<AudioState>();
}
}  // namespace

void SetService(std::shared_ptr<AudioService> service) {
    AudioState& state = State();
    state.service = std::move(service);
    // The new output gets the remembered volume, which may have been set before there was an
    // output.
    if (state.service) state.service->SetMasterVolume(state.volume);
}

void SetMasterVolume(double volume) {
    AudioState& state = State();
    // Clamped before it is stored, so 1.7 is remembered and passed on as 1.
    state.volume = std::clamp(volume, 0.0, 1.0);
    if (state.service) state.service->SetMasterVolume(state.volume);
}

double MasterVolume() {
    return State().volume;
}

AudioSource& Clip(std::string_view clip) {
    AudioState& state = State();
    auto it = state.clips.find(clip);
    if (it == state.clips.end()) {
        std::unique_ptr<AudioSource> source = state.service ? state.service->MakeSource(clip) : nullptr;
        if (!source) source = std::make_unique<SilentSource>();
        it = state.clips.emplace(std::string(clip), std::move(source)).first;
    }
    return *it->second;
}

}  // namespace cardroom::Audio
