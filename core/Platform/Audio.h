#pragma once

#include <memory>

namespace cardroom {

// One sound source of the scene with its clip; the app plays it through its audio backend.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void Play() = 0;
    // The length of the clip in seconds.
    virtual double ClipLength() const = 0;
};

// The application's audio output.
class AudioService {
public:
    virtual ~AudioService() = default;
    // 1 is full volume, 0 mutes every sound at once.
    virtual void SetMasterVolume(double volume) = 0;
};

// The current device's master volume. The device remembers it, so an output installed later starts at it.
namespace Audio {
void SetService(std::shared_ptr<AudioService> service);
// Clamped to 0..1.
void SetMasterVolume(double volume);
double MasterVolume();
}  // namespace Audio

}  // namespace cardroom
