#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace cardroom {

// Listeners of one event of a scene object or service. Listeners may connect or disconnect others, or
// themselves, while the event is being emitted: an emission calls the listeners connected when it began
// that are still connected.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;
    using Connection = std::size_t;

    Connection Connect(Listener listener) {
        _listeners.push_back({++_lastId, std::move(listener)});
        return _lastId;
    }
    void Disconnect(Connection id) {
        for (auto& entry : _listeners)
            if (entry.id == id) entry.listener = nullptr;
        _dirty = true;
        Compact();
    }
    void DisconnectAll() {
        for (auto& entry : _listeners) entry.listener = nullptr;
        _dirty = true;
        Compact();
    }
    void Emit(Args... args) {
        ++_emitting;
        const Connection last = _lastId;
        for (std::size_t i = 0; i < _listeners.size(); ++i) {
            if (_listeners[i].id > last || !_listeners[i].listener) continue;
            auto listener = _listeners[i].listener;  // a copy: the listener may disconnect itself
            listener(args...);
        }
        --_emitting;
        Compact();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : _listeners) n += entry.listener ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        Connection id;
        Listener listener;
    };
    void Compact() {
        if (_emitting || !_dirty) return;
        std::erase_if(_listeners, [](const Entry& e) { return !e.listener; });
        _dirty = false;
    }
    std::vector<Entry> _listeners;
    Connection _lastId = 0;
    int _emitting = 0;
    bool _dirty = false;
};

}  // namespace cardroom
