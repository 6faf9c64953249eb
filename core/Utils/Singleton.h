#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>

#include "Platform/DeviceContext.h"
#include "Platform/Scene.h"

namespace cardroom {

namespace detail {
// The class name without namespaces, as the single-instance log lines show it.
std::string ShortTypeName(const std::type_info& type);
void LogQuitting(const std::string& typeName);
void LogUsingExisting(const std::string& objectName);
void LogCreated(const std::string& typeName, const std::string& objectName);
}  // namespace detail

// Single-instance access for screens, dialogs and services: one object of T per device. Instance() returns
// the stored object, else the first object of T in the scene (hidden ones included), else a new persistent
// object "(singleton) T" owned by the scene. Once an object of T has been destroyed, Instance() returns
// nullptr for the rest of the device's life.
template <class T>
class Singleton : public SceneObject {
public:
    static T* Instance() {
        DeviceContext& device = DeviceContext::Current();
        SingletonSlot& slot = device.Singleton(std::type_index(typeid(T)));
        const std::string typeName = detail::ShortTypeName(typeid(T));
        if (slot.applicationIsQuitting) {
            detail::LogQuitting(typeName);
            return nullptr;
        }
        std::lock_guard guard(slot.lock);
        if (slot.instance) return static_cast<T*>(slot.instance);
        if (T* existing = device.Scene().template FindObjectOfType<T>()) {
            slot.instance = existing;
            detail::LogUsingExisting(existing->Name());
            return existing;
        }
        if constexpr (std::is_default_constructible_v<T>) {
            T& created = device.Scene().Adopt(std::make_unique<T>());
            created.SetName("(singleton) " + typeName);
            slot.instance = &created;
            detail::LogCreated(typeName, created.Name());
            return &created;
        } else {
            return nullptr;
        }
    }

    // The stored object, without looking for or making one and without a log line (for objects that only
    // need to let go of it, for example while the device shuts down).
    static T* ExistingInstance() {
        return static_cast<T*>(DeviceContext::Current().Singleton(std::type_index(typeid(T))).instance);
    }

protected:
    explicit Singleton(std::string name = {}) : SceneObject(std::move(name)) {}
    ~Singleton() override {
        SingletonSlot& slot = Device().Singleton(std::type_index(typeid(T)));
        slot.applicationIsQuitting = true;
        if (slot.instance == this) slot.instance = nullptr;
    }
};

}  // namespace cardroom
