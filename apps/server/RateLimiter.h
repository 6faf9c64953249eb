#pragma once

#include <algorithm>
#include <chrono>

namespace cardroom::server {

// A token bucket: `rate` messages a second on average, bursts of up to `rate` at once. A costly message
// takes more than one token and may leave the bucket owing; what it owes is paid back before the next one.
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

    // Charges what an earlier message cost beyond its one token; at most a burst, so that one request
    // never locks its connection out for more than a second.
    void Owe(double tokens) { _tokens = std::max(_tokens - tokens, -_rate); }

private:
    double _rate;
    double _tokens;
    Clock::time_point _last;
};

}  // namespace cardroom::server
