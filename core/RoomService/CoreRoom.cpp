/*
 * Keeps one room's members, held places, master client and properties consistent as they change.
 * AddMember, RemoveMember and the setters draw the next event number themselves, while the
 * ApplyEntered, ApplyLeft and ApplyChanges path replays a store's log and leaves the final number
 * to the caller. A property change is measured with SizeAfter, can be judged by CheckFits, and is
 * then made by Apply, which takes over the measured size. The byte counts and the lobby view are
 * derived from the property table and have to move with it.
 */
#include "RoomService/CoreRoom.h"

#include <algorithm>

#include "RoomService/RoomLimits.h"

namespace cardroom {

CoreRoom::CoreRoom(std::uint64_t serial, std::string appVersion, std::string name, const RoomOptions& options,
                   std::int32_t maxPlayers)
    : _serial(serial),
      _appVersion(std::move(appVersion)),
      _name(std::move(name)),
      _maxPlayers(maxPlayers),
      _visible(options.isVisible),
      _open(options.isOpen),
      _lobbyProperties(options.lobbyProperties) {
    // Nulls are skipped because SizeAfter reads a null as an absent key and would count a stored
    // one wrongly.
    for (const auto& [key, value] : options.initialProperties)
        if (!IsNull(value)) _properties.Set(key, value);
    _bytes = RoomLimits::TableBytes(_properties);
    RefreshLobbyView();
}

CoreRoom::CoreRoom(std::uint64_t serial, std::string appVersion, const RoomSnapshot& room,
                   const std::vector<std::string>& held)
    : _serial(serial),
      _appVersion(std::move(appVersion)),
      _name(room.name),
      _maxPlayers(room.maxPlayers),
      _visible(room.isVisible),
      _open(room.isOpen),
      _properties(room.properties),
      _lobbyProperties(room.lobbyProperties),
      _master(room.masterClient),
      _sequence(room.sequence) {
    // Connection 0 marks a member that no connection of this process is bound to; Attach fills it
    // in later.
    for (const auto& member : room.members) _members.push_back({0, member});
    // The list of held places carries no deadlines, so `until` is 0 here and says nothing about
    // when the window ends.
    for (const auto& id : held) _held.push_back({id, 0});
    _bytes = RoomLimits::TableBytes(_properties);
    RefreshLobbyView();
}

bool CoreRoom::Attach(std::string_view id, ConnectionId connection) {
    for (auto& m : _members)
        if (m.member.id == id) return m.connection = connection, true;
    return false;
}

bool CoreRoom::Detach(ConnectionId connection) {
    for (auto& m : _members)
        if (m.connection == connection) return m.connection = 0, true;
    return false;
}

bool CoreRoom::HasAttached() const {
    return std::any_of(_members.begin(), _members.end(), [](const Member& m) { return m.connection != 0; });
}

// The member keeps the number it came with, and neither _nextNumber nor _sequence moves. Releasing
// the held place matters for PlacesTaken, which would otherwise count a returning member twice.
void CoreRoom::ApplyEntered(const RoomMember& member) {
    _members.push_back({0, member});
    if (_master.empty()) _master = member.id;
    ReleaseHeld(member.id);
}

// The store says who becomes the master client next, with an entry of its own.
std::optional<RoomMember> CoreRoom::ApplyLeft(std::string_view id, bool dropped) {
    auto it =
        std::find_if(_members.begin(), _members.end(), [&](const Member& m) { return m.member.id == id; });
    if (it == _members.end()) return std::nullopt;
    // Copied before the erase, since the iterator is dead afterwards while the id is still needed
    // below.
    RoomMember member = it->member;
    _members.erase(it);
    if (dropped) _held.push_back({member.id, 0});
    if (_master == member.id) _master.clear();
    return member;
}

void CoreRoom::ApplyChanges(const PropertyTable& changes, bool& lobbyChanged) {
    Apply(changes, SizeAfter(changes), lobbyChanged);  // the caller gives it the store's event number
}

// The pointer leads into the vector, so it is good only until a member is added or removed.
const CoreRoom::Member* CoreRoom::FindMember(std::string_view id) const {
    for (const auto& m : _members)
        if (m.member.id == id) return &m;
    return nullptr;
}

const CoreRoom::HeldPlace* CoreRoom::FindHeld(std::string_view id) const {
    for (const auto& h : _held)
        if (h.id == id) return &h;
    return nullptr;
}

bool CoreRoom::ReleaseHeld(std::string_view id) {
    return std::erase_if(_held, [&](const HeldPlace& h) { return h.id == id; }) > 0;
}

// Connections, held places and the log position are left out; whoever rebuilds a room from this
// has to pass the held identities separately.
RoomSnapshot CoreRoom::Snapshot() const {
    RoomSnapshot s{_name, _maxPlayers, _visible, _open, _properties, _lobbyProperties,
                   {},    _master,     _sequence};
    s.members.reserve(_members.size());
    for (const auto& m : _members) s.members.push_back(m.member);
    return s;
}

RoomInfo CoreRoom::Info() const {
    return {_name, PlacesTaken(), _maxPlayers, _open, _lobbyView, _serial};
}

std::uint64_t CoreRoom::AddMember(ConnectionId connection, const std::string& id) {
    // Numbers only count up, so a member that returns to its held place gets a new one and stands
    // last in arrival order.
    _members.push_back({connection, {id, _nextNumber++}});
    if (_master.empty()) _master = id;
    ReleaseHeld(id);
    return ++_sequence;
}

std::optional<CoreRoom::Removal> CoreRoom::RemoveMember(ConnectionId connection, bool dropped,
                                                        double heldUntil) {
    auto it = std::find_if(_members.begin(), _members.end(),
                           [&](const Member& m) { return m.connection == connection; });
    if (it == _members.end()) return std::nullopt;
    // The result is filled from the iterator before the erase. leftSequence starts as 0 and gets
    // its number once the member is gone.
    Removal removal{it->member, 0, std::nullopt, dropped};
    _members.erase(it);
    removal.leftSequence = ++_sequence;
    // The place moves from _members to _held, so a drop leaves PlacesTaken unchanged and nobody
    // else can fill the gap.
    if (dropped) _held.push_back({removal.member.id, heldUntil});
    if (_master == removal.member.id) {
        // Members stay in arrival order, so the first is the longest present.
        _master = _members.empty() ? std::string() : _members.front().member.id;
        // The handover is an event of its own, after the leaving. With _sequence at 7, a leaving
        // master client gives leftSequence 8 and masterSequence 9; if it was the last member, the
        // role is empty and no second number is used.
        if (!_members.empty()) removal.masterSequence = ++_sequence;
    }
    return removal;
}

std::uint64_t CoreRoom::SetMasterClient(const std::string& id) {
    _master = id;
    return ++_sequence;
}

// A flag without a value stays as it is. The call takes one event number, whether it sets both
// flags, one or neither.
std::uint64_t CoreRoom::SetFlags(std::optional<bool> visible, std::optional<bool> open) {
    if (visible) _visible = *visible;
    if (open) _open = *open;
    return ++_sequence;
}

// Works from the stored totals and looks only at the changed keys. In a room of 5 keys, replacing
// one, deleting one and adding two gives 5 - 1 + 1 - 1 + 2 = 6. The totals are unsigned, so _bytes
// has to include each stored value that is subtracted here.
CoreRoom::Size CoreRoom::SizeAfter(const PropertyTable& changes) const {
    Size size{_properties.Size(), _bytes};
    for (const auto& [key, value] : changes) {
        // The room never stores a null, so a null here is an absent key.
        const PropertyValue& old = _properties.Get(key);
        if (!IsNull(old)) {
            size.bytes -= RoomLimits::PropertyBytes(key, old);
            --size.keys;
        }
        if (!IsNull(value)) {
            size.bytes += RoomLimits::PropertyBytes(key, value);
            ++size.keys;
        }
    }
    return size;
}

// A room exactly at a limit fits. Keys are checked first, so a room over both limits reports the
// keys.
std::optional<std::string> CoreRoom::CheckFits(Size size, const RoomServiceLimits& limits) {
    if (size.keys > limits.maxKeysPerRoom)
        return "the room would hold more than " + std::to_string(limits.maxKeysPerRoom) + " keys";
    if (size.bytes > limits.maxBytesPerRoom)
        return "the room would hold more than " + std::to_string(limits.maxBytesPerRoom) + " bytes";
    return std::nullopt;
}

// `size` has to be computed before this call: after the merge SizeAfter would compare the changes
// with themselves. A lobby key counts as changed when it is named, even if its value stays the
// same.
std::uint64_t CoreRoom::Apply(const PropertyTable& changes, Size size, bool& lobbyChanged) {
    lobbyChanged = false;
    for (const auto& [key, value] : changes) lobbyChanged = lobbyChanged || IsLobbyKey(key);
    _properties.Merge(changes);
    _bytes = size.bytes;
    // Has to follow the merge, because the view is copied from _properties.
    if (lobbyChanged) RefreshLobbyView();
    return ++_sequence;
}

std::size_t CoreRoom::LobbyBytesAfter(const PropertyTable& changes) const {
    const bool touched = std::any_of(changes.begin(), changes.end(), [&](const PropertyTable::Entry& change) {
        return IsLobbyKey(change.first);
    });
    if (!touched) return _lobbyBytes;
    std::size_t bytes = 0;
    for (const auto& key : _lobbyProperties) {
        const PropertyValue* value = &_properties.Get(key);
        // A change overrides the stored value even when it is null, which is how a deletion lowers
        // the sum. With lobby keys of 10 and 20 bytes, deleting the first gives 20.
        if (changes.Contains(key)) value = &changes.Get(key);
        if (!IsNull(*value)) bytes += RoomLimits::PropertyBytes(key, *value);
    }
    return bytes;
}

bool CoreRoom::IsLobbyKey(std::string_view key) const {
    return std::find(_lobbyProperties.begin(), _lobbyProperties.end(), key) != _lobbyProperties.end();
}

void CoreRoom::RefreshLobbyView() {
    // Starts from an empty table so that keys deleted from the room vanish from the view too.
    _lobbyView = {};
    for (const auto& key : _lobbyProperties)
        if (_properties.Contains(key)) _lobbyView.Set(key, _properties.Get(key));
    _lobbyBytes = RoomLimits::TableBytes(_lobbyView);
}

}  // namespace cardroom
