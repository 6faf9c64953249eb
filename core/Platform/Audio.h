#pragma once

#include <memory>
#include <string_view>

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
    // A new source playing the named clip of the app; none when the app has no such clip.
    virtual std::unique_ptr<AudioSource> MakeSource(std::string_view /*clip*/) { return nullptr; }
};

// The clips the app has: the sound of a card put down, and the quiet pieces a LoopSounds plays in turn.
inline constexpr std::string_view CardClip = "card";
inline constexpr std::string_view LoopClips[] = {"loop-1", "loop-2", "loop-3"};

// The current device's master volume. The device remembers it, so an output installed later starts at it.
namespace Audio {
void SetService(std::shared_ptr<AudioService> service);
// Clamped to 0..1.
void SetMasterVolume(double volume);
double MasterVolume();
// The current device's source of a named clip: made by the output on first use and kept by the device, so
// every stack that asks for the card sound shares one. Without an output, or for a clip the app lacks, a
// silent source of one second.
AudioSource& Clip(std::string_view clip);
}  // namespace Audio

}  // namespace cardroom
