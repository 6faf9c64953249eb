#pragma once

#include <chrono>

namespace cardroom {

// The time source a device's frame loop reads, in seconds.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// Wall time since the clock was made (the app's frame loop).
class RealClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

// Time that moves only when told to (tests and the simulator run games at simulation speed).
class SimulatedClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0;
};

}  // namespace cardroom
