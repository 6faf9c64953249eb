#include "Platform/Scene.h"

#include <algorithm>

#include "Platform/DeviceContext.h"

namespace cardroom {

SceneObject::SceneObject(std::string name)
    : _device(DeviceContext::Current()), _scene(&_device.Scene()), _name(std::move(name)) {
    _scene->_objects.push_back(this);
}

SceneObject::~SceneObject() {
    StopTasks();
    SetParent(nullptr);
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
    _active = active;
    if (active) {
        OnActivated();
    } else {
        StopTasks();
        OnDeactivated();
    }
    NotifyChanged();
}

void SceneObject::SetTransform(const cardroom::Transform& transform) {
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
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    NotifyChanged();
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
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    NotifyChanged();
}

Scene::~Scene() {
    // Newest first, so that objects made from others go before them.
    while (!_owned.empty()) _owned.pop_back();
    for (SceneObject* o : _objects) o->_scene = nullptr;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (SceneObject* o : _objects)
        if (o->Name() == name) return o;
    return nullptr;
}

}  // namespace cardroom
