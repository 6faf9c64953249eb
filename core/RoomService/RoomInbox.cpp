#include <algorithm>

#include "RoomService/RoomTransport.h"

namespace cardroom {

void RoomInbox::Push(ServerMessagePtr message, double readyAt) {
    std::lock_guard guard(_lock);
    // A message never overtakes the one before it: it is held at least as long.
    if (!_entries.empty()) readyAt = std::max(readyAt, _entries.back().readyAt);
    _entries.push_back({readyAt, std::move(message)});
}

std::vector<ServerMessagePtr> RoomInbox::TakeReady(double now) {
    std::lock_guard guard(_lock);
    std::vector<ServerMessagePtr> ready;
    while (!_entries.empty() && _entries.front().readyAt <= now) {
        ready.push_back(std::move(_entries.front().message));
        _entries.pop_front();
    }
    return ready;
}

std::size_t RoomInbox::Pending() const {
    std::lock_guard guard(_lock);
    return _entries.size();
}

}  // namespace cardroom
