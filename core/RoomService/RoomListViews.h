#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "RoomService/MatchIndex.h"
#include "RoomService/RoomMessages.h"

namespace cardroom {

class CoreRoom;
using ConnectionId = std::uint64_t;

// Which rooms a lobby member wants listed: those whose lobby-visible values hold `expectedProperties` and,
// unless `maxPlayers` is 0, whose maximum equals it.
struct RoomListFilter {
    PropertyTable expectedProperties;
    std::int32_t maxPlayers = 0;
    bool Passes(const CoreRoom& room) const;
};

// The room list of one application version as its lobby members hold it. Members with the same filter
// share a view: the newest visible rooms that pass the filter, at most `maxEntries` of them. A view keeps
// every passing room in creation order and remembers what its members were last sent, so a change goes
// out as the entries that were added, changed or dropped, one message per view whatever its members.
class RoomListViews {
public:
    using Deliver = std::function<void(ConnectionId member, const ServerMessagePtr& message)>;

    RoomListViews(std::size_t maxEntries, std::size_t maxFilters);
    ~RoomListViews();

    // Puts a lobby member on the view of its filter (the unfiltered one when every filtered view is in use
    // and no more may be made) and returns the whole list it starts from. Making a view visits every room
    // (`everyRoom`); `examined` grows by the rooms looked at.
    ServerMessagePtr Enter(ConnectionId member, const RoomListFilter& filter,
                           const MatchIndex::RoomVisitor& everyRoom, std::uint64_t& examined);
    void Leave(ConnectionId member);
    bool HasMembers() const { return !_memberViews.empty(); }

    // A room's entry may have changed (created, joined, left, flags, lobby values), or the room is gone.
    void Changed(const CoreRoom& room);
    void Removed(const CoreRoom& room);

    // Sends every view's changes since the last time to its members.
    void Publish(const Deliver& deliver);

private:
    struct View;
    View& ViewFor(const RoomListFilter& filter, const MatchIndex::RoomVisitor& everyRoom,
                  std::uint64_t& examined);
    std::vector<const CoreRoom*> Window(const View& view) const;
    void Settle(View& view) const;

    std::size_t _maxEntries;
    std::size_t _maxFilters;
    std::uint64_t _uses = 0;
    std::vector<std::unique_ptr<View>> _views;  // the first is the unfiltered view
    std::unordered_map<ConnectionId, View*> _memberViews;
};

}  // namespace cardroom
