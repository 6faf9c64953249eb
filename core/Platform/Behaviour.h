#pragma once

namespace cardroom {

class SceneObject;

// Behaviour attached to a scene object for a while (a card's input affordances ...) and owned by it:
// SceneObject::AddBehaviour, GetBehaviour, RemoveBehaviour. A destroyed object takes its behaviours with it,
// so a behaviour's destructor must not touch its object.
class Behaviour {
public:
    explicit Behaviour(SceneObject& object) : _object(object) {}
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    SceneObject& Object() const { return _object; }

protected:
    friend class SceneObject;
    // Runs when the behaviour is removed from an object that stays, just before it is destroyed.
    virtual void OnRemoved() {}

private:
    SceneObject& _object;
};

}  // namespace cardroom
