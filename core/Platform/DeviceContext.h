#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Preferences.h"

namespace cardroom {

class FrameScheduler;

class Scene;
class SceneObject;
class SubtractiveRandom;

// The bookkeeping of one single-instance type on one device.
struct SingletonSlot {
    SceneObject* instance = nullptr;
    bool applicationIsQuitting = false;
    std::recursive_mutex lock;
};

// Everything that is one-per-device: the clock, frame tasks, log, preferences, the clock-seeded generator,
// the scene and every single-instance object and static setting. The app has one context; tests and the
// simulator run several side by side, each made current while its device works.
class DeviceContext {
public:
    struct Options {
        std::string name = "device";
        std::unique_ptr<Clock> clock;                   // a simulated clock when none is given
        std::unique_ptr<PreferencesStore> preferences;  // in memory when none is given
        std::optional<std::int32_t> randomSeed;         // GRandom's seed; the tick count when none is given
    };

    DeviceContext();
    explicit DeviceContext(Options options);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // The context of the device working now; the process's default context when none was made current.
    static DeviceContext& Current();

    const std::string& Name() const { return _name; }
    Clock& GetClock() { return *_clock; }
    FrameScheduler& Scheduler() { return *_scheduler; }
    const std::shared_ptr<bool>& SchedulerAlive() const { return _schedulerAlive; }
    LogSink& Log() { return _log; }
    PreferencesStore& Preferences() { return *_preferences; }
    SubtractiveRandom& GRandom();
    cardroom::Scene& Scene() { return *_scene; }
    SingletonSlot& Singleton(std::type_index type) { return _singletons[type]; }

    // Per-device state of a class that the rest of the code sees as static (room speed, the lobby's
    // choices ...). Made on first use.
    // Each type has a process-wide slot number, so a lookup is an index (it runs in every frame's hot
    // paths: the room service, input, timings).
    template <class T>
    T& Statics() {
        static const std::size_t index = NextStaticsIndex();
        if (index >= _statics.size()) _statics.resize(index + 1);
        auto& slot = _statics[index];
        if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T*>(slot.get());
    }

    // Work that runs at the start of every frame, before the frame tasks: the room service delivers its
    // queued events here, so they arrive between frames. Hooks run in the order they were added.
    void AddFrameHook(std::function<void()> hook) { _frameHooks.push_back(std::move(hook)); }

    // Runs one frame with this context current: the frame hooks, the frame tasks, then the destructions the
    // frame asked for (Scene::Destroy). With a simulated
    // clock, Advance moves the time first.
    void RunFrame();
    void Advance(double seconds);
    // Advances by `seconds` in frames of `frame` seconds (simulation speed).
    void RunFor(double seconds, double frame = 1.0 / 60);

private:
    std::string _name;
    std::unique_ptr<Clock> _clock;
    std::unique_ptr<FrameScheduler> _scheduler;
    std::shared_ptr<bool> _schedulerAlive;
    LogSink _log;
    std::unique_ptr<PreferencesStore> _preferences;
    std::optional<std::int32_t> _randomSeed;
    std::unique_ptr<SubtractiveRandom> _gRandom;
    std::unordered_map<std::type_index, SingletonSlot> _singletons;
    static std::size_t NextStaticsIndex();
    std::vector<std::shared_ptr<void>> _statics;
    std::vector<std::function<void()>> _frameHooks;
    std::unique_ptr<cardroom::Scene>
        _scene;  // last member: its objects go first, while the rest still stands
};

// Makes a context current for the scope's lifetime and restores the previous one afterwards.
class DeviceScope {
public:
    explicit DeviceScope(DeviceContext& context);
    ~DeviceScope();
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

private:
    DeviceContext* _previous;
};

}  // namespace cardroom
