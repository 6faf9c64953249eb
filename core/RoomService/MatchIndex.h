#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/PropertyTable.h"

namespace cardroom {

class CoreRoom;

// The rooms of one application version that a join-random may pick (open, visible, not full), grouped by
// what the queries ask: a query names some lobby keys and perhaps the maximum of players, and every room
// sits in the one bucket of each such kind of query that holds its values. A query then costs a lookup,
// however many rooms there are. The kinds are learnt from the queries; building one visits every room once,
// and the least recently used kind gives way when there are as many as allowed.
class MatchIndex {
public:
    using RoomVisitor = std::function<void(const std::function<void(CoreRoom&)>& visit)>;

    explicit MatchIndex(std::size_t maxKinds) : _maxKinds(maxKinds == 0 ? 1 : maxKinds) {}

    // The rooms that match, in no particular order; `everyRoom` visits the version's rooms when the query's
    // kind is new, and `examined` grows by the rooms that were looked at.
    const std::vector<CoreRoom*>& Candidates(const PropertyTable& expected, std::int32_t maxPlayers,
                                             const RoomVisitor& everyRoom, std::uint64_t& examined);
    // After anything that may change whether or where the room belongs: members, flags, lobby values.
    void Update(CoreRoom& room);
    void Remove(const CoreRoom& room);

private:
    struct Place {
        std::string bucket;
        std::size_t index;
    };
    struct Kind {
        std::vector<std::string> keys;
        bool byMaxPlayers = false;
        std::uint64_t lastUse = 0;
        std::unordered_map<std::string, std::vector<CoreRoom*>> buckets;
        std::unordered_map<const CoreRoom*, Place> places;
    };

    static std::string BucketOf(const Kind& kind, const CoreRoom& room);
    static void Take(Kind& kind, const CoreRoom& room);
    static void Put(Kind& kind, CoreRoom& room);

    std::size_t _maxKinds;
    std::uint64_t _uses = 0;
    std::vector<Kind> _kinds;
    const std::vector<CoreRoom*> _none;
};

// A property value as text that two values share exactly when they are equal (index and cache keys).
void AppendValueKey(std::string& out, const PropertyValue& value);

}  // namespace cardroom
