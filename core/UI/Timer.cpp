#include "UI/Timer.h"

#include "Extensions/ActionExtensions.h"
#include "Platform/Frames.h"

namespace cardroom {

Timer::Timer(std::string name) : SceneObject(std::move(name)) {
    TimerImage.SetParent(this);
    TimerText.SetParent(this);
    Show(false);
    // Leaving the table (its controller deactivated) stops a countdown without its callback.
    ActiveInHierarchyChanged.Connect([this](bool active) {
        if (!active) Reset();
    });
}

Timer::~Timer() = default;

void Timer::Set(std::int32_t turnTime, std::function<void()> callback) {
    Reset();
    Show(true);
    _countdown = ++_countdowns;
    StartTask(Countdown(turnTime, std::move(callback), _countdown));
}

void Timer::Reset() {
    StopTasks();
    _countdown = 0;
    Show(false);
    TimerText.SetText("");
    TimerImage.SetFillAmount(1);
}

void Timer::Show(bool shown) {
    TimerImage.SetActive(shown);
    TimerText.SetActive(shown);
}

FrameTask Timer::Countdown(double turnTime, std::function<void()> callback, std::uint64_t countdown) {
    double t = 0;
    while (t <= turnTime) {
        // The fixed-rate step: the countdown follows the time that passed, whatever the step's length.
        t += CurrentScheduler().FixedDeltaTime();
        const double remaining = turnTime - t;
        TimerText.SetText(std::to_string(static_cast<std::int64_t>(remaining)));
        TimerImage.SetFillAmount(turnTime > 0 ? remaining / turnTime : 0);
        co_await FixedStep();
    }
    ActionExtensions::SafeInvoke(callback);
    // Unless the callback started the next turn's countdown already.
    if (_countdown == countdown) Reset();
}

}  // namespace cardroom
