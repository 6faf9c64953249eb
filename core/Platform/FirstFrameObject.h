#pragma once

#include <string>

#include "Platform/Scene.h"

namespace cardroom {

// A scene object that does its setting-up work once, on the first frame in which it is active in the scene,
// so that whoever builds the screen can finish configuring it (and its screen can stay hidden) before then.
class FirstFrameObject : public SceneObject {
public:
    bool Started() const { return _started; }

protected:
    explicit FirstFrameObject(std::string name = {});
    virtual void Start() = 0;
    void OnActivated() override;

private:
    FrameTask AwaitFirstFrame();
    bool _started = false;
};

}  // namespace cardroom
