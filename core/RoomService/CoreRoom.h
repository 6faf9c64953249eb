#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RoomService/RoomMessages.h"
#include "RoomService/RoomServiceLimits.h"

namespace cardroom {

using ConnectionId = std::uint64_t;

// One room inside RoomServiceCore: its members in arrival order, the master client, the property table and
// the event number that orders everything its members see. It knows nothing of connections beyond their ids.
class CoreRoom {
public:
    struct Member {
        ConnectionId connection;
        RoomMember member;
    };

    CoreRoom(std::uint64_t serial, std::string appVersion, std::string name, const RoomOptions& options,
             std::int32_t maxPlayers);
    // A process's copy of a room that a shared store holds, as the store gave it; its members have no
    // connection until attached.
    CoreRoom(std::uint64_t serial, std::string appVersion, const RoomSnapshot& room,
             const std::vector<std::string>& held);

    std::uint64_t Serial() const { return _serial; }
    const std::string& AppVersion() const { return _appVersion; }
    const std::string& Name() const { return _name; }
    bool IsVisible() const { return _visible; }
    bool IsOpen() const { return _open; }
    // Held places count: a dropped member's place stays its own until its reconnection window ends.
    bool IsFull() const { return PlacesTaken() >= _maxPlayers; }
    std::int32_t PlacesTaken() const {
        return _listedPlaces ? *_listedPlaces : static_cast<std::int32_t>(_members.size() + _held.size());
    }
    // A room known only by its listing (its members are elsewhere) takes this many places.
    void SetListedPlaces(std::int32_t places) { _listedPlaces = places; }
    std::int32_t MaxPlayers() const { return _maxPlayers; }
    const std::vector<Member>& Members() const { return _members; }
    const Member* FindMember(std::string_view id) const;
    const std::string& MasterClient() const { return _master; }
    const PropertyTable& Properties() const { return _properties; }
    // The lobby-visible properties the room holds (what the list and join-random see).
    const PropertyTable& LobbyView() const { return _lobbyView; }

    // The places of members whose connection dropped, each held for its identity until `until` on the
    // core's clock.
    struct HeldPlace {
        std::string id;
        double until;
    };
    const HeldPlace* FindHeld(std::string_view id) const;
    const std::vector<HeldPlace>& Held() const { return _held; }
    // Gives up a held place whose window ended; false when the identity held none here.
    bool ReleaseHeld(std::string_view id);
    // Neither members nor held places: nobody can come back to it.
    bool Deserted() const { return _members.empty() && _held.empty(); }

    // Who made the room, so that rooms count against their maker's share while they exist.
    void SetCreator(std::string id, std::string address) {
        _creatorId = std::move(id);
        _creatorAddress = std::move(address);
    }
    const std::string& CreatorId() const { return _creatorId; }
    const std::string& CreatorAddress() const { return _creatorAddress; }

    RoomSnapshot Snapshot() const;
    RoomInfo Info() const;

    // Each change below takes the next event number and returns it.
    // A member coming back to its held place takes it up again.
    std::uint64_t AddMember(ConnectionId connection, const std::string& id);
    // Removes the member; when it was the master client, the longest-present one left takes the role. A
    // dropped member's place is held until `heldUntil`.
    struct Removal {
        RoomMember member;
        std::uint64_t leftSequence;
        std::optional<std::uint64_t> masterSequence;
        bool wasDropped;
    };
    std::optional<Removal> RemoveMember(ConnectionId connection, bool dropped, double heldUntil = 0);
    std::uint64_t SetMasterClient(const std::string& id);
    std::uint64_t SetFlags(std::optional<bool> visible, std::optional<bool> open);

    // A copy of a shared room follows the store's log: each change comes with the event number the store
    // gave it, and the copy is at the log position of the last one applied.
    std::uint64_t Position() const { return _position; }
    void SetPosition(std::uint64_t position) { _position = position; }
    void SetSequence(std::uint64_t sequence) { _sequence = sequence; }
    // Binds a member of the copy to this process's connection, or lets it go; false when there is none.
    bool Attach(std::string_view id, ConnectionId connection);
    bool Detach(ConnectionId connection);
    // True when a member of the copy is one of this process's connections.
    bool HasAttached() const;
    void ApplyEntered(const RoomMember& member);
    std::optional<RoomMember> ApplyLeft(std::string_view id, bool dropped);
    void ApplyChanges(const PropertyTable& changes, bool& lobbyChanged);

    // What the room would hold after a change.
    struct Size {
        std::size_t keys;
        std::size_t bytes;
    };
    Size SizeAfter(const PropertyTable& changes) const;
    // A problem when a room of that size would be over its key or byte limits; nullopt when it fits.
    static std::optional<std::string> CheckFits(Size size, const RoomServiceLimits& limits);
    // Applies the change, whose SizeAfter is `size`; `lobbyChanged` tells whether a lobby-visible key was
    // touched.
    std::uint64_t Apply(const PropertyTable& changes, Size size, bool& lobbyChanged);
    // The bytes of the lobby-visible properties after a change, counted as RoomLimits::PropertyBytes does.
    std::size_t LobbyBytesAfter(const PropertyTable& changes) const;

private:
    void RefreshLobbyView();
    bool IsLobbyKey(std::string_view key) const;

    std::uint64_t _serial;
    std::string _appVersion;
    std::string _name;
    std::int32_t _maxPlayers;
    bool _visible;
    bool _open;
    PropertyTable _properties;
    StringArray _lobbyProperties;
    PropertyTable _lobbyView;
    std::size_t _lobbyBytes = 0;
    std::size_t _bytes = 0;
    std::vector<Member> _members;
    std::string _master;
    std::int32_t _nextNumber = 1;
    std::uint64_t _sequence = 0;
    std::uint64_t _position = 0;
    std::optional<std::int32_t> _listedPlaces;
    std::vector<HeldPlace> _held;
    std::string _creatorId;
    std::string _creatorAddress;
};

}  // namespace cardroom
