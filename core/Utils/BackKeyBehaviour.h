#pragma once

#include "Platform/FrameScheduler.h"
#include "Platform/Signal.h"

namespace cardroom {

class SceneObject;

// Something a panel or screen does with the back key (Escape) while it is on screen: every frame in which
// the key went down and the press is still unused, BackKeyDown runs. Held as a member of its object, so it
// never outlives it.
class BackKeyBehaviour : public TaskOwner {
public:
    BackKeyBehaviour(const BackKeyBehaviour&) = delete;
    BackKeyBehaviour& operator=(const BackKeyBehaviour&) = delete;

    SceneObject& Object() const { return _object; }

protected:
    explicit BackKeyBehaviour(SceneObject& object);
    ~BackKeyBehaviour() override;
    // Derived constructors call it last, so that an object already on screen is taken up with their hooks.
    void Attach();
    virtual void Shown() {}
    virtual void Hidden() {}
    virtual void BackKeyDown() = 0;

private:
    void ActiveChanged(bool active);
    FrameTask WatchBackKey();

    SceneObject& _object;
    Signal<bool>::Connection _connection = 0;
    bool _shown = false;
};

}  // namespace cardroom
