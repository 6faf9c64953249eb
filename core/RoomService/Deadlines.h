#pragma once

#include <map>
#include <utility>
#include <vector>

namespace cardroom {

// Things that end at a time on the core's clock, taken out in time order once it has passed. Each is
// added once per deadline and removed by the same (time, value) pair when it ends early, so the set holds
// exactly what is still pending.
template <class Value>
class Deadlines {
public:
    void Add(double at, Value value) { _pending.emplace(at, std::move(value)); }

    void Remove(double at, const Value& value) {
        auto [first, last] = _pending.equal_range(at);
        for (auto it = first; it != last; ++it)
            if (it->second == value) {
                _pending.erase(it);
                return;
            }
    }

    // Everything due by `now`, earliest first.
    std::vector<Value> TakeDue(double now) {
        std::vector<Value> due;
        auto it = _pending.begin();
        for (; it != _pending.end() && it->first <= now; ++it) due.push_back(std::move(it->second));
        _pending.erase(_pending.begin(), it);
        return due;
    }

    // The earliest pending value, for a bound on how many are pending.
    bool Empty() const { return _pending.empty(); }
    std::pair<double, Value> Earliest() const { return *_pending.begin(); }
    std::size_t Size() const { return _pending.size(); }

private:
    std::multimap<double, Value> _pending;
};

}  // namespace cardroom
