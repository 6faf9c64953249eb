/*
 * Answers join-random queries by turning the wanted values into a text key and looking up the
 * bucket of rooms with the same text. Candidates builds a kind on its first use by visiting the
 * rooms, and from then on Update and Remove keep it current. Within a kind, the buckets and the
 * places mirror each other: a room's place names its bucket and its position there. Rooms are held
 * as plain pointers and are not owned.
 */
#include "RoomService/MatchIndex.h"

#include <algorithm>

#include "RoomService/CoreRoom.h"

namespace cardroom {

namespace {

bool Joinable(const CoreRoom& room) {
    return room.IsOpen() && room.IsVisible() && !room.IsFull();
}

void AppendSized(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

}  // namespace

// Type letters and lengths keep different values from running together once several are joined.
// The number 12 becomes "i12;", the string "12" becomes "s2:12", and the array of "ab" and "c"
// becomes "a2:2:ab1:c".
void AppendValueKey(std::string& out, const PropertyValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out += 'n';
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out += 'i';
                out += std::to_string(v);
                out += ';';
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "t" : "f";
            } else if constexpr (std::is_same_v<T, std::string>) {
                out += 's';
                AppendSized(out, v);
            } else {
                out += 'a';
                out += std::to_string(v.size());
                out += ':';
                for (const auto& element : v) AppendSized(out, element);
            }
        },
        value);
}

// Has to produce the same text as Candidates does for a query: values in the order of the kind's
// keys, then "m" and the maximum. A lobby key that the room lacks reads as null and adds "n".
std::string MatchIndex::BucketOf(const Kind& kind, const CoreRoom& room) {
    std::string bucket;
    for (const auto& key : kind.keys) AppendValueKey(bucket, room.LobbyView().Get(key));
    if (kind.byMaxPlayers) bucket += "m" + std::to_string(room.MaxPlayers());
    return bucket;
}

void MatchIndex::Take(Kind& kind, const CoreRoom& room) {
    auto place = kind.places.find(&room);
    if (place == kind.places.end()) return;
    // Uses the bucket recorded by Put, not the room's present values, which may already have
    // changed.
    auto bucket = kind.buckets.find(place->second.bucket);
    std::vector<CoreRoom*>& rooms = bucket->second;
    const std::size_t index = place->second.index;
    // The last room of the bucket moves into the gap, so a removal costs the same in any bucket.
    if (index + 1 != rooms.size()) {
        rooms[index] = rooms.back();
        // The moved room's place has to follow it. Taking index 1 of 4 moves the room at index 3
        // to 1 and records 1 for it.
        kind.places[rooms[index]].index = index;
    }
    rooms.pop_back();
    if (rooms.empty()) kind.buckets.erase(bucket);
    kind.places.erase(place);
}

// The room must not have a place in this kind yet, or it would end up listed twice; Update calls
// Take first for that reason.
void MatchIndex::Put(Kind& kind, CoreRoom& room) {
    if (!Joinable(room)) return;
    std::string bucket = BucketOf(kind, room);
    std::vector<CoreRoom*>& rooms = kind.buckets[bucket];
    // The bucket is looked up before its name is moved away, and the size before the push is the
    // room's index.
    kind.places[&room] = {std::move(bucket), rooms.size()};
    rooms.push_back(&room);
}

// The returned list belongs to the index and is good only until the next call that changes it,
// since a room may move or a whole kind be dropped.
const std::vector<CoreRoom*>& MatchIndex::Candidates(const PropertyTable& expected, std::int32_t maxPlayers,
                                                     const RoomVisitor& everyRoom, std::uint64_t& examined) {
    std::vector<std::string> keys;
    std::string bucket;
    for (const auto& [key, value] : expected) {
        keys.push_back(key);
        AppendValueKey(bucket, value);
    }
    // A maximum of 0 means that the query does not ask for one; such queries form a kind of their
    // own.
    const bool byMaxPlayers = maxPlayers != 0;
    if (byMaxPlayers) bucket += "m" + std::to_string(maxPlayers);
    auto kind = std::find_if(_kinds.begin(), _kinds.end(),
                             [&](const Kind& k) { return k.byMaxPlayers == byMaxPlayers && k.keys == keys; });
    if (kind == _kinds.end()) {
        // _maxKinds is at least 1, so there is a kind to drop whenever this holds.
        if (_kinds.size() >= _maxKinds)
            _kinds.erase(std::min_element(_kinds.begin(), _kinds.end(), [](const Kind& a, const Kind& b) {
                return a.lastUse < b.lastUse;
            }));
        Kind& made = _kinds.emplace_back();
        made.keys = std::move(keys);
        made.byMaxPlayers = byMaxPlayers;
        // `made` refers into _kinds, so the visitor must not call Candidates on this index.
        everyRoom([&](CoreRoom& room) {
            ++examined;
            Put(made, room);
        });
        kind = std::prev(_kinds.end());
    }
    kind->lastUse = ++_uses;
    auto found = kind->buckets.find(bucket);
    return found == kind->buckets.end() ? _none : found->second;
}

void MatchIndex::Update(CoreRoom& room) {
    for (Kind& kind : _kinds) {
        Take(kind, room);
        Put(kind, room);
    }
}

// Has to happen before the room is destroyed, as the buckets would otherwise keep a dangling
// pointer.
void MatchIndex::Remove(const CoreRoom& room) {
    for (Kind& kind : _kinds) Take(kind, room);
}

}  // namespace cardroom
