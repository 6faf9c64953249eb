/*
 * Runs one endless task that plays a source, waits out its clip and moves on.
 */
#include "Utils/LoopSounds.h"

#include "Platform/Audio.h"
#include "Platform/Frames.h"
#include "Utils/GRandom.h"

namespace cardroom {

LoopSounds::LoopSounds(std::string name, std::vector<AudioSource*> sources)
    : SceneObject(std::move(name)), _audioArray(std::move(sources)) {
    // OnActivated cannot reach this class's override while the base constructor runs, so an object
    // that starts active begins its loop here.
    if (ActiveInHierarchy()) StartTask(Loop());
}

void LoopSounds::OnActivated() {
    StartTask(Loop());
}

FrameTask LoopSounds::Loop() {
    // Next(0) gives 0, which would index an empty list.
    if (_audioArray.empty()) co_return;
    const auto count = static_cast<std::int32_t>(_audioArray.size());
    std::size_t index = static_cast<std::size_t>(GRandom::Instance().Next(count));
    while (true) {
        AudioSource& source = *_audioArray[index];
        source.Play();
        co_await WaitSeconds(source.ClipLength());
        index = (index + 1) % _audioArray.size();
    }
}

}  // namespace cardroom
