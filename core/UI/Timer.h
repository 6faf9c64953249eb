#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Elements.h"

namespace cardroom {

// The turn timer of this device's human: the whole seconds left and a fill that empties from 1 to 0. It
// counts down on the fixed-rate step and runs its callback once when the time is up. Hidden while idle.
class Timer : public SceneObject {
public:
    explicit Timer(std::string name = "Timer");
    ~Timer() override;

    Image TimerImage{"TimerImage"};
    Text TimerText{"TimerText"};

    // Shows the timer and counts `turnTime` seconds down; `callback` runs once, a little after the time is
    // up, then the timer resets. A countdown that runs already is replaced.
    void Set(std::int32_t turnTime, std::function<void()> callback);
    // Stops the countdown without its callback, hides the timer, clears the text and fills the picture.
    void Reset();
    bool Running() const { return _countdown != 0; }
    bool Shown() const { return TimerImage.ActiveSelf(); }

private:
    FrameTask Countdown(double turnTime, std::function<void()> callback, std::uint64_t countdown);
    void Show(bool shown);

    // The running countdown's number; 0 while idle.
    std::uint64_t _countdown = 0;
    std::uint64_t _countdowns = 0;
};

}  // namespace cardroom
