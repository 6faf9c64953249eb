#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "RoomService/RoomMessages.h"
#include "RoomService/RoomServiceLimits.h"

namespace cardroom {

// A room as several server processes share it: the store decides every change (a compare-and-set, a join
// into the last place), writes it to the room's change log with the next position, and tells every process
// that watches the room. A process keeps a copy of the rooms its own members are in and learns their
// changes only from the log, so every member on every process sees them in the log's one order.

// One change from a room's log. `position` numbers every entry of the room; `sequence` is the room's
// event number that members see, and is 0 for what members see without one (remote calls, a held place
// that came free, the room's end).
struct RoomLogEntry {
    enum class Kind : char {
        Entered = 'E',     // member: joined (the first member also becomes the master client)
        Left = 'L',        // member, dropped
        Master = 'M',      // member: the new master client
        Properties = 'P',  // changes, writer
        Flags = 'F',       // visible, open
        Call = 'C',        // call (its sender stamped), target (empty: everyone)
        Released = 'R',    // member.id: a held place came free
        Removed = 'X',     // the room is gone
    };
    std::uint64_t position = 0;
    std::uint64_t sequence = 0;
    Kind kind = Kind::Removed;
    RoomMember member;
    bool dropped = false;
    bool visible = true;
    bool open = true;
    PropertyTable changes;
    std::string writer;
    RemoteCall call;
    std::string target;
    std::string node;  // Entered: the server process that serves the member
};

// A room the store let a member into: the room after its entry, at log position `position`, with the places
// held for members that dropped out.
struct SharedRoomJoined {
    RoomSnapshot room;
    std::uint64_t position = 0;
    std::vector<std::string> held;
};

struct SharedRoomRefusal {
    std::int32_t code = 0;
    std::string message;
};

// How the room list shows a shared room, as the store keeps it for every process: newer listings have a
// later creation or, for the same room, a later log position.
struct RoomListing {
    std::uint64_t created = 0;
    std::uint64_t position = 0;
    bool removed = false;
    std::int32_t placesTaken = 0;
    std::int32_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    PropertyTable lobby;  // the lobby-visible properties the room holds
};

// What a write came to: applied (it is in the log), a lost compare-and-set, or refused.
enum class SharedWriteResult { Applied, Mismatch };

// The store's side of shared rooms. Every call is answered (or its entries delivered) later, through the
// callbacks, on the core's thread; calls on one room are decided in the order they were made.
class SharedRooms {
public:
    using Joined = std::variant<SharedRoomJoined, SharedRoomRefusal>;
    using Written = std::variant<SharedWriteResult, SharedRoomRefusal>;
    using Done = std::function<void(std::optional<SharedRoomRefusal>)>;
    using Claimed = std::variant<std::string, SharedRoomRefusal>;  // the identity's token, or IdentityInUse

    // Where the entries of watched rooms go: each entry of a room once, in log order, starting after the
    // position of the join that began the watch. `Lost` says the log no longer holds what the process
    // missed, so its copy of the room cannot be brought up to date (it stops watching the room).
    struct Listener {
        std::function<void(const std::string& appVersion, const std::string& name, RoomLogEntry entry)> entry;
        std::function<void(const std::string& appVersion, const std::string& name)> lost;
        // A room's listing, of an application version whose list is watched; older ones may come too.
        std::function<void(const std::string& appVersion, const std::string& name, RoomListing listing)>
            listed;
    };

    virtual ~SharedRooms() = default;

    virtual void SetListener(Listener listener) = 0;

    // An identity at connect: its token when `presented` is the one the store keeps (or it keeps none, and
    // then `fresh` becomes it), kept for `keepSeconds` from now; IdentityInUse otherwise.
    virtual void Claim(const std::string& id, const std::string& presented, const std::string& fresh,
                       std::size_t keepSeconds, std::function<void(Claimed)> done) = 0;

    // A new room with its maker as the first member; refused with RoomNameTaken when the name is used.
    virtual void Create(const std::string& appVersion, const std::string& name, const RoomOptions& options,
                        std::int32_t maxPlayers, const std::string& maker,
                        std::function<void(Joined)> done) = 0;
    // Joins by name: RoomDoesNotExist, RoomClosed, RoomFull (a member coming back to its held place passes
    // the last two), IdentityInUse when the identity is a member through another process. Watches the room.
    virtual void Join(const std::string& appVersion, const std::string& name, const std::string& id,
                      std::function<void(Joined)> done) = 0;
    // The member leaves; a dropped member's place is held until Release.
    virtual void Leave(const std::string& appVersion, const std::string& name, const std::string& id,
                       bool dropped) = 0;
    virtual void Release(const std::string& appVersion, const std::string& name, const std::string& id) = 0;
    // A compare-and-set of the writer's; the limits of what a room holds are checked with it.
    virtual void Write(const std::string& appVersion, const std::string& name, const std::string& writer,
                       const PropertyTable& changes, const PropertyTable& expected,
                       const StringArray& lobbyProperties, const RoomServiceLimits& limits,
                       std::function<void(Written)> done) = 0;
    virtual void SetFlags(const std::string& appVersion, const std::string& name, std::optional<bool> visible,
                          std::optional<bool> open) = 0;
    // NotMasterClient, NoSuchMember.
    virtual void SetMaster(const std::string& appVersion, const std::string& name,
                           const std::string& requester, const std::string& target, Done done) = 0;
    // NoSuchMember when a target is named and is not a member.
    virtual void Call(const std::string& appVersion, const std::string& name, const RemoteCall& call,
                      const std::string& target, Done done) = 0;
    // The process serves no member of the room any more.
    virtual void Unwatch(const std::string& appVersion, const std::string& name) = 0;
    // The room list of an application version: every room's listing now, and each change from then on.
    virtual void WatchList(const std::string& appVersion) = 0;
    virtual void UnwatchList(const std::string& appVersion) = 0;
};

}  // namespace cardroom
