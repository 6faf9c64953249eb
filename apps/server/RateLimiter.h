#pragma once

#include <algorithm>
#include <chrono>

namespace cardroom::server {

// A token bucket: `rate` messages a second on average, bursts of up to `rate` at once.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(double rate) : _rate(rate), _tokens(rate), _last(Clock::now()) {}

    bool Take(Clock::time_point now = Clock::now()) {
        const double elapsed = std::chrono::duration<double>(now - _last).count();
        _last = now;
        _tokens = std::min(_rate, _tokens + elapsed * _rate);
        if (_tokens < 1) return false;
        _tokens -= 1;
        return true;
    }

private:
    double _rate;
    double _tokens;
    Clock::time_point _last;
};

}  // namespace cardroom::server
