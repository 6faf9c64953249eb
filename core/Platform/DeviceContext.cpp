/*
 * Builds and runs a device: its clock, frame tasks, scene and per-type state. Code finds its
 * device through a thread-local pointer that DeviceScope sets and restores, and RunFrame sets it
 * for the whole frame. Without a scope, the process-wide default context with a real clock
 * answers.
 */
#include "Platform/DeviceContext.h"

#include <atomic>
#include <chrono>

#include "Platform/Clock.h"
#include "Platform/FrameScheduler.h"
#include "Platform/Preferences.h"
#include "Platform/Scene.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom {

namespace {

thread_local DeviceContext* current = nullptr;
std::atomic<std::int32_t> contextSerial{0};

// The millisecond tick count, as the clock-seeded generator is seeded from it; devices made in the same
// millisecond still differ by their serial number.
std::int32_t TickCountSeed() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Unsigned, so the sum may wrap; the mask then keeps the seed from being negative. At 1000 ms,
    // serials 0 and 1 give 1000 and 8919.
    auto seed =
        static_cast<std::uint32_t>(ms) + static_cast<std::uint32_t>(contextSerial.fetch_add(1)) * 7919u;
    return static_cast<std::int32_t>(seed & 0x7fffffffu);
}

}  // namespace

DeviceContext::DeviceContext() : DeviceContext(Options{}) {}

DeviceContext::DeviceContext(Options options)
    : _name(std::move(options.name)),
      _clock(options.clock ? std::move(options.clock) : std::make_unique<SimulatedClock>()),
      _schedulerAlive(std::make_shared<bool>(true)),
      _preferences(options.preferences ? std::move(options.preferences)
                                       : std::make_unique<MemoryPreferences>()),
      _randomSeed(options.randomSeed) {
    _scheduler = std::make_unique<FrameScheduler>(*_clock);
    _scene = std::make_unique<cardroom::Scene>(*this);
}

DeviceContext::~DeviceContext() {
    // Destructors that ask for the current device must reach this one, not whichever was current
    // before.
    DeviceScope scope(*this);
    // The scene goes while the scheduler still stands; the alive flag then turns false before the
    // scheduler goes, for holders of the flag that outlive it.
    _scene.reset();
    *_schedulerAlive = false;
    _scheduler.reset();
}

DeviceContext& DeviceContext::Current() {
    if (current) return *current;
    static DeviceContext processDefault(Options{"app", std::make_unique<RealClock>(), nullptr, std::nullopt});
    return processDefault;
}

std::size_t DeviceContext::NextStaticsIndex() {
    // Atomic because threads running different devices may register types at the same time.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

SubtractiveRandom& DeviceContext::GRandom() {
    if (!_gRandom)
        _gRandom = std::make_unique<SubtractiveRandom>(_randomSeed ? *_randomSeed : TickCountSeed());
    return *_gRandom;
}

void DeviceContext::RunFrame() {
    DeviceScope scope(*this);
    for (std::size_t i = 0; i < _frameHooks.size(); ++i) _frameHooks[i]();
    _scheduler->Tick();
    _scene->DestroyPending();
}

void DeviceContext::Advance(double seconds) {
    if (auto* simulated = dynamic_cast<SimulatedClock*>(_clock.get())) simulated->Advance(seconds);
    RunFrame();
}

void DeviceContext::RunFor(double seconds, double frame) {
    // The small allowance absorbs rounding in the summed frame times, so one second at 1/60 does
    // not run a 61st frame. An uneven span rounds up: 0.1 in frames of 0.04 takes three.
    const double end = _clock->Now() + seconds - frame * 1e-6;
    while (_clock->Now() < end) Advance(frame);
}

DeviceScope::DeviceScope(DeviceContext& context) : _previous(current) {
    current = &context;
}
DeviceScope::~DeviceScope() {
    current = _previous;
}

}  // namespace cardroom
