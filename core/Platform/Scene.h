#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Behaviour.h"
#include "Platform/FrameScheduler.h"
#include "Platform/Signal.h"

namespace cardroom {

class DeviceContext;
class Scene;

struct Vec2 {
    double x = 0;
    double y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
};

// Where an object sits in its parent's space: position of its centre, rotation in degrees
// (counter-clockwise), scale, and its size before scaling. The view draws objects where these say.
struct Transform {
    Vec2 Position;
    double Rotation = 0;
    Vec2 Scale{1, 1};
    Vec2 Size;
    friend bool operator==(const Transform&, const Transform&) = default;
};

// One object of a device's scene: what the logic finds by name or type, activates and deactivates, and
// arranges in a parent/child order. The view binds to these objects; it never owns their state.
class SceneObject : public TaskOwner {
public:
    explicit SceneObject(std::string name = {});
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) {
        _name = std::move(name);
        NotifyChanged();
    }
    // A label that groups objects across the scene ("CustomModal" ...); empty for none.
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    // The object's own flag; an object is active in the scene when it and all its parents are.
    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const;
    // Activating runs OnActivated; deactivating stops the object's frame tasks, then runs OnDeactivated.
    void SetActive(bool active);

    SceneObject* Parent() const { return _parent; }
    const std::vector<SceneObject*>& Children() const { return _children; }
    void SetParent(SceneObject* parent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    const cardroom::Transform& Transform() const { return _transform; }
    void SetTransform(const cardroom::Transform& transform);
    void SetPosition(Vec2 position);
    void SetRotation(double degrees);
    void SetScale(Vec2 scale);
    void SetSize(Vec2 size);

    DeviceContext& Device() const { return _device; }

    // Attaches a behaviour made from (*this, args...), or gives the one of that type already attached.
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        if (T* attached = GetBehaviour<T>()) return *attached;
        auto behaviour = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& added = *behaviour;
        _behaviours.push_back(std::move(behaviour));
        return added;
    }
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : _behaviours)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // Detaches and destroys the attached behaviour of that type, if any.
    template <class T>
    void RemoveBehaviour() {
        RemoveBehaviour(GetBehaviour<T>());
    }
    void RemoveBehaviour(Behaviour* behaviour);

    // Emitted whenever anything the view shows of this object changes (name, active, parent, sibling order,
    // transform, and each element's own properties).
    Signal<> Changed;
    // Emitted with the new value whenever ActiveInHierarchy flips, whether through this object's own flag,
    // an ancestor's, or a move under another parent. Behaviours that hold only while their panel is really
    // on screen follow this rather than the object's own flag.
    Signal<bool> ActiveInHierarchyChanged;

protected:
    void NotifyChanged() { Changed.Emit(); }
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}

private:
    friend class Scene;
    // Tells this object and every descendant whose own flag is on that its hierarchy state flipped.
    void AnnounceHierarchy(bool active);
    DeviceContext& _device;
    Scene* _scene;  // cleared when the scene goes first
    std::string _name;
    std::string _tag;
    bool _active = true;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    cardroom::Transform _transform;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
};

// Every scene object of one device, found by type or by name, hidden ones included. Objects register
// themselves; the scene owns only the objects handed to it with Adopt (those survive screen changes).
class Scene {
public:
    explicit Scene(DeviceContext& device) : _device(device) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    template <class T>
    T* FindObjectOfType() const {
        for (SceneObject* o : _objects)
            if (auto* t = dynamic_cast<T*>(o)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (SceneObject* o : _objects)
            if (auto* t = dynamic_cast<T*>(o)) found.push_back(t);
        return found;
    }
    // The same, among the objects that are active in the scene only.
    template <class T>
    T* FindActiveObjectOfType() const {
        for (SceneObject* o : _objects)
            if (auto* t = dynamic_cast<T*>(o); t && o->ActiveInHierarchy()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindActiveObjectsOfType() const {
        std::vector<T*> found;
        for (SceneObject* o : _objects)
            if (auto* t = dynamic_cast<T*>(o); t && o->ActiveInHierarchy()) found.push_back(t);
        return found;
    }
    SceneObject* Find(std::string_view name) const;
    // The objects with this tag that are active in the scene.
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;

    // Told when an object joins the scene (from its base constructor, so only the SceneObject part may be
    // used) and when it leaves it (from its destructor). The app's view keeps its mirror of the scene with
    // these; the logic has no use for them.
    Signal<SceneObject&> ObjectAdded;
    Signal<SceneObject&> ObjectRemoved;

    template <class T>
    T& Adopt(std::unique_ptr<T> object) {
        T& ref = *object;
        _owned.push_back(std::move(object));
        return ref;
    }
    // Destroys an object the scene owns at the end of the current frame, so that code still running for it
    // in this frame (its own frame task, a listener further down an emission) finishes safely. The object is
    // deactivated at once. Objects the scene does not own are left alone.
    void Destroy(SceneObject* object);
    // Runs the destructions asked for during the frame; the device calls it after every frame.
    void DestroyPending();
    bool Owns(const SceneObject* object) const;

private:
    friend class SceneObject;
    DeviceContext& _device;
    std::vector<SceneObject*> _objects;
    std::vector<std::unique_ptr<SceneObject>> _owned;
    std::vector<SceneObject*> _pendingDestroy;
};

}  // namespace cardroom
