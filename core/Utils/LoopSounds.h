#pragma once

#include <vector>

#include "Platform/Scene.h"

namespace cardroom {

class AudioSource;

// Plays the sound sources of its object one after another without end, from a random first one, for as long
// as the object is active (again from a random one after a reactivation).
class LoopSounds : public SceneObject {
public:
    LoopSounds(std::string name, std::vector<AudioSource*> sources);

protected:
    void OnActivated() override;

private:
    FrameTask Loop();
    std::vector<AudioSource*> _audioArray;
};

}  // namespace cardroom
