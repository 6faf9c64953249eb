/*
 * Maintains the tree of scene objects and the scene's list of them. Each object enters that list
 * in its constructor and leaves it in its destructor, whoever owns it. Changes to an object's flag
 * or parent first emit Changed, then pass ActiveInHierarchyChanged down the subtree if the
 * effective state flipped. Destruction of owned objects has two steps: Destroy deactivates and
 * queues, and DestroyPending later frees.
 */
#include "Platform/Scene.h"

#include <algorithm>

#include "Platform/DeviceContext.h"

namespace cardroom {

SceneObject::SceneObject(std::string name)
    : _device(DeviceContext::Current()), _scene(&_device.Scene()), _name(std::move(name)) {
    _scene->_objects.push_back(this);
    _scene->ObjectAdded.Emit(*this);
}

SceneObject::~SceneObject() {
    // Sent first, while the behaviours, parent and children are still attached; classes derived
    // from SceneObject have already run their destructors by now.
    if (_scene) _scene->ObjectRemoved.Emit(*this);
    StopTasks();
    _behaviours.clear();
    // Listeners belong to parts of this object that are already gone.
    ActiveInHierarchyChanged.DisconnectAll();
    SetParent(nullptr);
    // Children are not destroyed with their parent; they live on without one.
    for (SceneObject* child : _children) child->_parent = nullptr;
    if (_scene) {
        auto& objects = _scene->_objects;
        objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
    }
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_active) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_active == active) return;
    // Under an inactive ancestor the object's own flag changes nothing in the hierarchy, so no
    // announcement follows.
    const bool parentActive = !_parent || _parent->ActiveInHierarchy();
    _active = active;
    if (active) {
        OnActivated();
    } else {
        StopTasks();
        OnDeactivated();
    }
    NotifyChanged();
    // OnActivated or a Changed listener may have set the flag back. That nested call made its own
    // announcement, so this one would be out of date.
    if (parentActive && _active == active) AnnounceHierarchy(active);
}

void SceneObject::AnnounceHierarchy(bool active) {
    ActiveInHierarchyChanged.Emit(active);
    // A copy: a listener may move children around.
    const std::vector<SceneObject*> children = _children;
    for (SceneObject* child : children)
        if (child->_active && child->_parent == this) child->AnnounceHierarchy(active);
}

void SceneObject::SetTransform(const cardroom::Transform& transform) {
    // The single setters all end here, so writing an equal value emits nothing.
    if (_transform == transform) return;
    _transform = transform;
    NotifyChanged();
}

void SceneObject::SetPosition(Vec2 position) {
    auto t = _transform;
    t.Position = position;
    SetTransform(t);
}

void SceneObject::SetRotation(double degrees) {
    auto t = _transform;
    t.Rotation = degrees;
    SetTransform(t);
}

void SceneObject::SetScale(Vec2 scale) {
    auto t = _transform;
    t.Scale = scale;
    SetTransform(t);
}

void SceneObject::SetSize(Vec2 size) {
    auto t = _transform;
    t.Size = size;
    SetTransform(t);
}

void SceneObject::SetParent(SceneObject* parent) {
    if (_parent == parent) return;
    const bool wasActive = ActiveInHierarchy();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    NotifyChanged();
    // Moving from a hidden parent to a shown one flips the state even though the own flag stays as
    // it was. The parent is compared again because a Changed listener may have moved the object
    // on.
    if (const bool isActive = ActiveInHierarchy(); isActive != wasActive && _parent == parent)
        AnnounceHierarchy(isActive);
}

void SceneObject::RemoveBehaviour(Behaviour* behaviour) {
    auto it = std::find_if(_behaviours.begin(), _behaviours.end(),
                           [behaviour](const auto& b) { return b.get() == behaviour; });
    // Null ends here too, which is what RemoveBehaviour<T> passes when no such behaviour is
    // attached.
    if (it == _behaviours.end()) return;
    // Out of the list first: what OnRemoved does may look the object's behaviours up.
    std::unique_ptr<Behaviour> removed = std::move(*it);
    _behaviours.erase(it);
    removed->OnRemoved();
}

int SceneObject::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts places after the object is taken out: in A, B, C, moving A to 1 gives B, A,
    // C, and any index above 2 puts it last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    NotifyChanged();
}

Scene::~Scene() {
    _pendingDestroy.clear();
    // Newest first, so that objects made from others go before them.
    while (!_owned.empty()) _owned.pop_back();
    // What remains belongs to others and may outlive the scene; a null _scene keeps their
    // destructors from touching it.
    for (SceneObject* o : _objects) o->_scene = nullptr;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (SceneObject* o : _objects)
        if (o->Name() == name) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (SceneObject* o : _objects)
        if (o->Tag() == tag && o->ActiveInHierarchy()) found.push_back(o);
    return found;
}

bool Scene::Owns(const SceneObject* object) const {
    return std::any_of(_owned.begin(), _owned.end(), [object](const auto& o) { return o.get() == object; });
}

void Scene::Destroy(SceneObject* object) {
    if (!object || !Owns(object)) return;
    if (std::find(_pendingDestroy.begin(), _pendingDestroy.end(), object) != _pendingDestroy.end()) return;
    // Queued before deactivating, so a listener that calls Destroy again for this object finds it
    // in the list and returns.
    _pendingDestroy.push_back(object);
    object->SetActive(false);
}

void Scene::DestroyPending() {
    // The list is read afresh each round, so objects queued by a destructor go in this same call.
    while (!_pendingDestroy.empty()) {
        SceneObject* object = _pendingDestroy.back();
        _pendingDestroy.pop_back();
        // Objects that owned ones make in their destructors are never destroyed twice: the entry is gone.
        auto it =
            std::find_if(_owned.begin(), _owned.end(), [object](const auto& o) { return o.get() == object; });
        if (it == _owned.end()) continue;
        auto doomed = std::move(*it);
        // Leaves the owned list before its destructor runs, so code called from there can change
        // that list without disturbing this step.
        _owned.erase(it);
        doomed.reset();
    }
}

}  // namespace cardroom
