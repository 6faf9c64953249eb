/*
 * Runs the rooms of a card-game service: it turns client messages into room changes and sends the
 * results back through message sinks. A connection is opened, binds an identity, lands in the
 * lobby of its application version and moves between lobby and room; the Handle overloads check a
 * request and then change state. Rooms are either owned here and changed at once, or live in a
 * shared store, where this process keeps copies that change when the store's log entries arrive.
 * Nothing here runs on a timer of its own: expired windows are ended at the start of Open,
 * Receive, Close and Tick, and pending closures and list updates follow at the end of the last
 * three. Both modes share the connection, identity and version tables, so the order of releases
 * and removals matters throughout.
 */
#include "RoomService/RoomServiceCore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "RoomService/CoreRoom.h"
#include "RoomService/Deadlines.h"
#include "RoomService/LogText.h"
#include "RoomService/MatchIndex.h"
#include "RoomService/RoomErrorCode.h"
#include "RoomService/RoomLimits.h"
#include "RoomService/RoomListViews.h"
#include "RoomService/RoomStore.h"
#include "RoomService/SharedRooms.h"
#include "Utils/SecureRandom.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom {

namespace {

// The service's record of one open connection. Before it is bound, loginBy applies and the
// identity fields are empty; once bound, it is either in a lobby, in a room, or waiting for the
// shared store.
struct Connection {
    MessageSink sink;
    std::string address;    // whose share the connection counts against; empty: nobody's
    double loginBy = 0;     // an unbound connection is closed then
    double refusals = 0;    // what is left of its budget of refused requests
    double refusalsAt = 0;  // when the budget was last filled up
    bool bound = false;
    std::string appVersion;
    std::string id;
    // Not owned: the room belongs to the room store. It must be cleared before the room is
    // removed, which Leave does first of all.
    CoreRoom* room = nullptr;
    bool inLobby = false;
    RoomListFilter listFilter;
    // A create or join the shared store has not answered yet, and what the connection sent meanwhile: its
    // later requests depend on where it ends up, so they wait.
    bool waiting = false;
    std::deque<ClientMessage> held;
};

// An identity is bound while a connection holds it or while a room holds a dropped member's place for it;
// after that the service remembers its token until `forgetAt`, and it stays its holder's.
struct IdentityBinding {
    // Zero means that no connection holds the identity. Connection numbers start at 1, so zero
    // never names a real one.
    ConnectionId connection = 0;
    std::string token;
    // Counts the held places that still refer to this identity. The binding may be remembered or
    // erased when this is zero and no connection holds it; one count too many would keep it for
    // good.
    std::size_t holds = 0;
    // Set while the identity is in the `remembered` deadlines, with the very time it was added
    // under, because that time is needed to take it out again.
    std::optional<double> forgetAt;
};

// A dropped member's place, as the reconnection windows find it again.
struct HeldRef {
    std::string appVersion;
    std::string room;
    std::string id;
    // Lets a deadline entry be found by value, so that a place can be cancelled without keeping a
    // handle to its entry.
    bool operator==(const HeldRef&) const = default;
};

// What one application version's rooms are found by: the room list of its lobby members and the index of
// join-random. It exists while the version has rooms or lobby members, so that versions nobody uses any
// more cost nothing.
struct Version {
    // Both parts get their size limits here, so a version that was erased and comes back starts
    // with empty views and the same bounds.
    explicit Version(const RoomServiceLimits& limits)
        : list(limits.maxRoomListEntries, limits.maxRoomListFilters), match(limits.maxMatchKinds) {}
    RoomListViews list;
    MatchIndex match;
    // Kept by hand: raised where a room or copy is added and lowered where it is removed.
    // ForgetIfUnused relies on it to decide whether the version may be erased.
    std::size_t rooms = 0;
};

// Seconds on the steady clock, which is not moved when the system's time of day is set. The values
// are meaningful just as differences and deadlines within this process.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Gathers the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how long a matching beginning was. Tokens of different lengths are told apart at once.
bool SameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Builds a message once behind a shared pointer to const, so a broadcast hands the same object to
// every receiver instead of a copy for each.
template <class Message>
ServerMessagePtr Make(Message message) {
    return std::make_shared<const ServerMessage>(std::move(message));
}

}  // namespace

struct RoomServiceCore::Impl {
    // The members are initialised in the order they are declared, so `options` must stay declared
    // before `random`, `rooms` and `shared`, which read from it. The store pointers are moved out
    // of it and are to be used through the members from then on.
    explicit Impl(RoomServiceCoreOptions o)
        : options(std::move(o)),
          random(options.seed),
          rooms(std::move(options.store)),
          shared(std::move(options.shared)) {
        if (!options.tokenSource) options.tokenSource = [] { return SecureRandomHex(16); };
        if (!options.now) options.now = SteadySeconds;
        if (!rooms) rooms = MakeMemoryRoomStore();
        // The listeners capture this object, and are set last so that a callback finds the clock,
        // token source and room store already in place.
        if (shared)
            shared->SetListener({[this](const std::string& appVersion, const std::string& name,
                                        RoomLogEntry entry) { ApplyEntry(appVersion, name, entry); },
                                 [this](const std::string& appVersion, const std::string& name) {
                                     LoseCopy(appVersion, name);
                                 },
                                 [this](const std::string& appVersion, const std::string& name,
                                        RoomListing listing) { ApplyListing(appVersion, name, listing); }});
    }

    RoomServiceCoreOptions options;
    SubtractiveRandom random;
    std::shared_ptr<RoomStore> rooms;
    std::shared_ptr<SharedRooms> shared;
    // Members the shared store let into a room whose copy here has not yet reached their entry.
    struct WaitingJoin {
        // The connection is kept by number and identity, not by pointer: it may close while it
        // waits, and AttachJoined checks both before it uses the record.
        ConnectionId connection;
        std::string id;
        // The log position of the member's own entry. The join is settled once the copy's position
        // is at least this.
        std::uint64_t position;
        bool created;
    };
    // Keyed by the copy's address, so an entry must go before its room is removed; otherwise a
    // later room at the same address would inherit it.
    std::unordered_map<const CoreRoom*, std::vector<WaitingJoin>> waitingJoins;
    // When the place of a member that dropped out of a shared room stops being held by this process.
    std::map<std::tuple<std::string, std::string, std::string>, double> sharedHeld;
    // Creates and joins the shared store has not answered, by room: the store watches their rooms.
    std::map<std::pair<std::string, std::string>, std::size_t> joinsInFlight;
    // The rooms of every process as their listings show them (what the room list and join-random see of
    // shared rooms), the version of each listing, and the application versions whose list is watched.
    std::unique_ptr<RoomStore> listed = MakeMemoryRoomStore();
    // The pair is the listing's creation number and position, compared in that order. Entries
    // outlive removed rooms while the list is watched, so a late older listing cannot bring a room
    // back.
    std::map<std::pair<std::string, std::string>, std::pair<std::uint64_t, std::uint64_t>> listings;
    // Serials in use by the shells in `listed`, so that two listings with the same creation number
    // still get different ones.
    std::set<std::uint64_t> listedSerials;
    std::set<std::string, std::less<>> watchedLists;
    RoomServiceStats stats;
    std::unordered_map<ConnectionId, Connection> connections;
    std::unordered_map<std::string, IdentityBinding> identities;
    // References to a version stay valid while others are added or erased, which the lobby code
    // counts on when it keeps a Version& across deliveries.
    std::map<std::string, Version, std::less<>> versions;
    // Rooms the current request made the service look at or list for its sender (its cost).
    std::uint64_t requestWork = 0;
    // Counted up and never reused, so a late answer for a closed connection finds nobody rather
    // than a newcomer.
    std::uint64_t nextConnection = 1;
    std::uint64_t nextRoomSerial = 1;
    // Shares: connections by address, live rooms by their maker's address and identity.
    std::unordered_map<std::string, std::size_t> connectionsOf, roomsOfAddress, roomsOfIdentity;
    // The clocks of the windows: logins, held places, remembered identities.
    Deadlines<ConnectionId> logins;
    // Holds the places of both modes. In shared mode the matching time is also kept in
    // `sharedHeld`, since the entry can be removed just with the time it was added under.
    Deadlines<HeldRef> heldPlaces;
    Deadlines<std::string> remembered;
    // Connections whose refusals passed their budget, closed once their request is done.
    std::vector<ConnectionId> overRefusalBudget;
    // Writers racing for one step lose most of their compare-and-sets; they all get this one answer.
    const ServerMessagePtr lostRace =
        Make(RequestFailed{std::string(SetRoomPropertiesRequest::Type), RoomErrorCode::ExpectedMismatch,
                           "the expected values do not hold"});

    const RoomServiceLimits& limits() const { return options.limits; }
    double Now() const { return options.now(); }

    void Log(const std::string& line) const {
        if (options.log) options.log(line);
    }

    // ---- Delivery ----

    void Deliver(ConnectionId id, const ServerMessagePtr& message) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        ++stats.deliveries;
        it->second.sink(message);
    }

    void Broadcast(const CoreRoom& room, const ServerMessagePtr& message) {
        for (const auto& m : room.Members()) Deliver(m.connection, message);
    }

    // Counts, logs, answers and charges a refusal in one go. It returns false so that Require can
    // hand the result straight on; handlers that return nothing cast it away. The connection is
    // not closed here, because the caller still holds a reference to it.
    bool Refuse(ConnectionId id, std::string_view request, std::int32_t code, std::string message) {
        ++stats.refusedRequests;
        Log("refused " + std::string(request) + " from connection " + std::to_string(id) + ": " +
            std::to_string(code) + " " + LogText(message, 2 * LogTextCap));
        Deliver(id, Make(RequestFailed{std::string(request), code, std::move(message)}));
        SpendRefusal(id);
        return false;
    }

    // Refusals are cheap to provoke and tell a guesser which names exist, so each connection has a budget
    // of them that fills up again over a minute. Lost compare-and-sets are how writers race, not guesses,
    // and do not count.
    void SpendRefusal(ConnectionId id) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        Connection& c = it->second;
        const double perMinute = static_cast<double>(limits().maxRefusalsPerMinute);
        const double now = Now();
        c.refusals = std::min(perMinute, c.refusals + (now - c.refusalsAt) * perMinute / 60);
        c.refusalsAt = now;
        if (c.refusals >= 1) {
            c.refusals -= 1;
            return;
        }
        if (std::find(overRefusalBudget.begin(), overRefusalBudget.end(), id) == overRefusalBudget.end())
            overRefusalBudget.push_back(id);
    }

    // Runs after the request, when no handler holds a Connection& any more. The list is moved out
    // first, so the loop does not walk a container that the calls inside it could change.
    void EndOverRefusalBudget() {
        auto over = std::move(overRefusalBudget);
        overRefusalBudget.clear();
        for (ConnectionId id : over) {
            // The connection may have closed between its refusal and this point.
            if (!connections.contains(id)) continue;
            const std::string why =
                "more than " + std::to_string(limits().maxRefusalsPerMinute) + " refused requests a minute";
            Deliver(id, Make(Disconnected{RoomErrorCode::TooManyRefusals, why}));
            Drop(id, ("closed: " + why).c_str());
        }
    }

    // ---- Lobby and room list ----

    Version& VersionOf(const std::string& appVersion) {
        return versions.try_emplace(appVersion, limits()).first->second;
    }

    void ForgetIfUnused(const std::string& appVersion) {
        auto it = versions.find(appVersion);
        if (it != versions.end() && it->second.rooms == 0 && !it->second.list.HasMembers())
            versions.erase(it);
    }

    // Hands over a way to walk the version's rooms rather than a finished list, so the list and
    // index can ask for it when they need it. With a shared store it walks the listing shells,
    // which also cover rooms that have no copy here.
    MatchIndex::RoomVisitor EveryRoom(const std::string& appVersion) const {
        return [this, appVersion](const std::function<void(CoreRoom&)>& visit) {
            (shared ? listed.get() : rooms.get())->ForEach(appVersion, visit);
        };
    }

    // After anything that may change how a room is listed or matched.
    void RoomChanged(CoreRoom& room) {
        if (shared) return;  // shared rooms are listed by their listings
        Version& version = VersionOf(room.AppVersion());
        version.list.Changed(room);
        version.match.Update(room);
    }

    // The full list a newcomer gets already holds the pending changes, so those go out first, to the members
    // that hold the older list. Coalesced publishing cannot do that without publishing on every entry; there
    // a newcomer may get a change it already holds, which replaces an entry with the same one.
    void EnterLobby(ConnectionId id, Connection& c) {
        c.inLobby = true;
        if (shared && watchedLists.insert(c.appVersion).second) shared->WatchList(c.appVersion);
        Version& version = VersionOf(c.appVersion);
        if (options.publishRoomListAtOnce) Publish(version);
        Deliver(id, Make(LobbyEntered{}));
        SendWholeList(id, c, version);
    }

    // Registers the connection with its filter and sends everything that matches. The rooms looked
    // at and the entries sent are both charged to the request, since a long list costs even when
    // finding it was cheap.
    void SendWholeList(ConnectionId id, const Connection& c, Version& version) {
        std::uint64_t examined = 0;
        const ServerMessagePtr whole =
            version.list.Enter(id, c.listFilter, EveryRoom(c.appVersion), examined);
        stats.roomsExamined += examined;
        requestWork += examined + std::get<RoomListUpdate>(*whole).rooms.size();
        Deliver(id, whole);
    }

    // Does nothing outside a lobby, so Drop may call it whatever state the connection is in.
    // ForgetListings comes before ForgetIfUnused because it looks the version up with VersionOf,
    // which would create it anew if it were already erased.
    void LeaveLobby(ConnectionId id, Connection& c) {
        if (!c.inLobby) return;
        c.inLobby = false;
        auto version = versions.find(c.appVersion);
        if (version == versions.end()) return;
        version->second.list.Leave(id);
        if (shared && !version->second.list.HasMembers()) ForgetListings(c.appVersion);
        ForgetIfUnused(c.appVersion);
    }

    // Sends the pending changes gathered by the list to its members; the list chooses who gets
    // which message and Deliver does the sending.
    void Publish(Version& version) {
        version.list.Publish([this](ConnectionId member, const ServerMessagePtr& m) { Deliver(member, m); });
    }

    void PublishAll() {
        for (auto& [name, version] : versions) Publish(version);
    }

    void AfterRequest() {
        if (options.publishRoomListAtOnce) PublishAll();
    }

    // ---- Identities ----

    void Hold(const std::string& id) { ++identities[id].holds; }

    // Gives up one hold. A member that comes back still has its connection bound at this point, so
    // the identity stays active; after an expired window nothing may hold it, and it goes into
    // memory.
    void Release(const std::string& id) {
        auto it = identities.find(id);
        if (it == identities.end()) return;
        if (it->second.holds > 0) --it->second.holds;
        if (it->second.holds == 0 && it->second.connection == 0) Remember(it);
    }

    void Unbind(const Connection& c, ConnectionId id) {
        auto it = identities.find(c.id);
        // Leaves the binding alone when another connection has it by now, so that closing an old
        // connection cannot unbind its successor.
        if (it == identities.end() || it->second.connection != id) return;
        it->second.connection = 0;
        if (it->second.holds == 0) Remember(it);
    }

    // Nothing holds the identity any more: its token is kept for a while, so that the identity stays its
    // holder's, and the oldest is forgotten first when too many are kept.
    void Remember(std::unordered_map<std::string, IdentityBinding>::iterator it) {
        if (limits().identityMemorySeconds == 0 || limits().maxRememberedIdentities == 0)
            return (void)identities.erase(it);
        const double at = Now() + static_cast<double>(limits().identityMemorySeconds);
        it->second.forgetAt = at;
        remembered.Add(at, it->first);
        // Forgets by earliest deadline until the number fits, so many short-lived identities
        // cannot make the table grow past its limit. A forgotten identity can be claimed by
        // whoever asks for it next.
        while (remembered.Size() > limits().maxRememberedIdentities) {
            const auto [oldestAt, oldest] = remembered.Earliest();
            remembered.Remove(oldestAt, oldest);
            identities.erase(oldest);
        }
    }

    // The identity is bound again: it is no longer due to be forgotten.
    void Recall(IdentityBinding& binding, const std::string& id) {
        if (!binding.forgetAt) return;
        remembered.Remove(*binding.forgetAt, id);
        binding.forgetAt.reset();
    }

    // ---- Rooms ----

    std::string PickRoomName(const std::string& appVersion) {
        for (;;) {
            char name[24];
            std::uint32_t number = 0;
            if (options.secureRoomNames)
                SecureRandomBytes(&number, sizeof number);
            else
                number = static_cast<std::uint32_t>(random.Next());
            std::snprintf(name, sizeof name, "room-%08x", static_cast<unsigned>(number));
            if (!rooms->Find(appVersion, name)) return name;
        }
    }

    // Adds an empty room without checking limits: the create handler must have done that. The
    // creator is stored in the room because RemoveRoom lowers the same two counts by it, long
    // after the maker may have gone.
    CoreRoom& AddRoom(const Connection& maker, std::string name, const RoomOptions& roomOptions) {
        const std::string& appVersion = maker.appVersion;
        // Zero asks for no particular maximum and gets the service's own. With a limit of 8, a
        // request of 0 makes 8 places and a request of 4 makes 4.
        const std::int32_t maxPlayers =
            roomOptions.maxPlayers == 0 ? limits().maxPlayersPerRoom : roomOptions.maxPlayers;
        CoreRoom& room = rooms->Add(std::make_unique<CoreRoom>(nextRoomSerial++, appVersion, std::move(name),
                                                               roomOptions, maxPlayers));
        room.SetCreator(maker.id, maker.address);
        ++roomsOfIdentity[maker.id];
        if (!maker.address.empty()) ++roomsOfAddress[maker.address];
        Log("room " + LogText(room.Name()) + " created (app " + LogText(appVersion) + ", " +
            std::to_string(maxPlayers) + " places)");
        ++VersionOf(appVersion).rooms;
        return room;
    }

    // Erases a count that reaches zero, so that the tables do not grow with every address or
    // identity ever seen. An unknown key is ignored, which keeps the unsigned count from going
    // below zero.
    static void Uncount(std::unordered_map<std::string, std::size_t>& counts, const std::string& key) {
        auto it = counts.find(key);
        if (it != counts.end() && --it->second == 0) counts.erase(it);
    }

    // The maker's share a new room would pass, or nullopt.
    std::optional<std::string> OverRoomShare(const Connection& c) const {
        // Reads with find rather than operator[], so asking about someone with no rooms leaves no
        // zero entry behind.
        auto count = [](const auto& counts, const std::string& key) {
            auto it = counts.find(key);
            return it == counts.end() ? std::size_t{0} : it->second;
        };
        if (count(roomsOfIdentity, c.id) >= limits().maxRoomsPerIdentity)
            return "this identity made " + std::to_string(limits().maxRoomsPerIdentity) +
                   " rooms that still exist";
        if (!c.address.empty() && count(roomsOfAddress, c.address) >= limits().maxRoomsPerAddress)
            return "this address made " + std::to_string(limits().maxRoomsPerAddress) +
                   " rooms that still exist";
        return std::nullopt;
    }

    // Undoes AddRoom for a room owned here. Held places go first, with their deadlines, or they
    // would come due for a room that no longer exists and their identities would stay held.
    void RemoveRoom(CoreRoom& room) {
        for (const auto& held : room.Held()) {
            heldPlaces.Remove(held.until, {room.AppVersion(), room.Name(), held.id});
            Release(held.id);
        }
        Uncount(roomsOfIdentity, room.CreatorId());
        if (!room.CreatorAddress().empty()) Uncount(roomsOfAddress, room.CreatorAddress());
        Version& version = VersionOf(room.AppVersion());
        version.list.Removed(room);
        version.match.Remove(room);
        --version.rooms;
        // Copied because the room's own string dies with the room on the removal below, and the
        // version is still to be looked at.
        const std::string appVersion = room.AppVersion();
        Log("room " + LogText(room.Name()) + " removed");
        rooms->Remove(room);
        ForgetIfUnused(appVersion);
    }

    // A reconnection window ended: the place is free and the identity no longer held by the room.
    void EndHeldPlace(const HeldRef& ref) {
        if (shared) {
            sharedHeld.erase({ref.appVersion, ref.room, ref.id});
            shared->Release(ref.appVersion, ref.room, ref.id);
            return Release(ref.id);
        }
        CoreRoom* room = rooms->Find(ref.appVersion, ref.room);
        // The hold on the identity is given back just when this room really had the place, so a
        // stale reference cannot lower the count twice.
        if (!room || !room->ReleaseHeld(ref.id)) return;
        Release(ref.id);
        Log("room " + LogText(room->Name()) + " released the place of " + LogText(ref.id));
        if (room->Deserted())
            RemoveRoom(*room);
        else
            RoomChanged(*room);  // a place came free: the room may be listed and matched as not full
    }

    // Puts the connection into a room owned here; the caller has checked that it may enter. A held
    // place is read and its deadline cancelled before AddMember changes the room, since the
    // deadline is found by the place's time.
    void Join(ConnectionId id, Connection& c, CoreRoom& room, bool created) {
        if (const auto* held = room.FindHeld(c.id)) {
            heldPlaces.Remove(held->until, {room.AppVersion(), room.Name(), c.id});
            Release(c.id);
        }
        LeaveLobby(id, c);
        const std::uint64_t sequence = room.AddMember(id, c.id);
        c.room = &room;
        const auto entered = Make(PlayerEntered{sequence, room.Members().back().member});
        for (const auto& m : room.Members())
            if (m.connection != id) Deliver(m.connection, entered);
        // Sent after the member was added, so the snapshot already shows it. The others get
        // PlayerEntered instead, and the newcomer is not told of its own entry twice.
        Deliver(id, Make(JoinedRoom{created, room.Snapshot()}));
        RoomChanged(room);
    }

    // Takes a connection out of its room. `dropped` says that the connection was lost rather than
    // that the player left, and just then is the place held: with a window of 30 seconds and the
    // clock at 1000, until 1030.
    void Leave(ConnectionId id, Connection& c, bool dropped) {
        CoreRoom& room = *c.room;
        // Cleared first, because the room may be removed further down and the record must not
        // point to it then.
        c.room = nullptr;
        const double heldUntil = Now() + static_cast<double>(limits().reconnectWindowSeconds);
        if (shared) return LeaveShared(id, c, room, dropped, heldUntil);
        auto removal = room.RemoveMember(id, dropped, heldUntil);
        if (!removal) return;
        if (dropped) {
            // Released when the window ends, or when the member comes back.
            Hold(removal->member.id);
            heldPlaces.Add(heldUntil, {room.AppVersion(), room.Name(), removal->member.id});
        }
        Broadcast(room, Make(PlayerLeft{removal->leftSequence, removal->member, dropped}));
        // Set when the departure made another member the master. That message follows PlayerLeft,
        // so receivers see the changes in the order of their sequence numbers.
        if (removal->masterSequence) {
            const auto* master = room.FindMember(room.MasterClient());
            Broadcast(room, Make(MasterClientSwitched{*removal->masterSequence, master->member}));
        }
        // Checked last, after the messages have been built from the room. A place held just above
        // still counts as a reason to keep the room for its member.
        if (room.Deserted()) {
            RemoveRoom(room);
        } else {
            RoomChanged(room);
        }
    }

    // ---- Shared rooms ----

    void JoinShared(ConnectionId id, Connection& c, std::string_view type, const std::string& name) {
        c.waiting = true;
        ++joinsInFlight[{c.appVersion, name}];
        shared->Join(c.appVersion, name, c.id,
                     [this, id, who = c.id, version = c.appVersion, name,
                      request = std::string(type)](SharedRooms::Joined joined) {
                         JoinAnswered(id, who, version, name, request, false, std::move(joined));
                     });
    }

    // The store let the member in (or not). Its copy here shows the member once it has reached the
    // member's entry; until then the member waits.
    void JoinAnswered(ConnectionId id, const std::string& who, const std::string& appVersion,
                      const std::string& name, std::string_view request, bool created,
                      SharedRooms::Joined joined) {
        // This join is no longer in flight, and must be taken off the count first: UnwatchIfUnused
        // keeps the room watched as long as any is.
        if (auto flight = joinsInFlight.find({appVersion, name});
            flight != joinsInFlight.end() && --flight->second == 0)
            joinsInFlight.erase(flight);
        auto it = connections.find(id);
        if (auto* refusal = std::get_if<SharedRoomRefusal>(&joined)) {
            UnwatchIfUnused(appVersion, name);
            if (it == connections.end()) return;
            it->second.waiting = false;
            // The client of a join-random named no room, so being told that some room is full or
            // closed would say nothing to it. An unreachable store is still reported as such.
            const bool anyRoom =
                request == JoinRandomRoomRequest::Type && refusal->code != RoomErrorCode::StoreUnavailable;
            if (anyRoom)
                Refuse(id, request, RoomErrorCode::NoRandomMatch, "no open room matches");
            else
                Refuse(id, request, refusal->code, refusal->message);
            return Resume(id);
        }
        auto& answer = std::get<SharedRoomJoined>(joined);
        if (it == connections.end() || it->second.id != who) {
            // The connection closed before it learnt that it got in: it leaves, as it would have.
            shared->Leave(appVersion, name, who, false);
            return UnwatchIfUnused(appVersion, name);
        }
        // A first member here brings a new copy, made from the answer's snapshot and set to its
        // position. An existing copy is kept, as it may already be ahead of the answer.
        CoreRoom* room = rooms->Find(appVersion, answer.room.name);
        if (!room) {
            room = &rooms->Add(
                std::make_unique<CoreRoom>(nextRoomSerial++, appVersion, answer.room, answer.held));
            room->SetPosition(answer.position);
            ++VersionOf(appVersion).rooms;
        }
        // A copy at position 7 cannot show a member whose entry is number 9, so the join waits
        // until entry 9 has been applied. A copy made just above is at the answer's position and
        // attaches at once.
        if (room->Position() >= answer.position)
            AttachJoined(id, who, *room, created);
        else
            waitingJoins[room].push_back({id, who, answer.position, created});
    }

    // The last step of a shared join, reached directly or from SettleJoins. It ties the connection
    // to the member already in the copy, cancels a held place, leaves the lobby, and then lets the
    // held requests run.
    void AttachJoined(ConnectionId id, const std::string& who, CoreRoom& room, bool created) {
        auto it = connections.find(id);
        if (it == connections.end() || it->second.id != who) {
            // The connection closed before it learnt that it got in: it leaves, as it would have.
            shared->Leave(room.AppVersion(), room.Name(), who, false);
            return DropCopyIfUnused(room);
        }
        Connection& c = it->second;
        c.waiting = false;
        if (!room.Attach(c.id, id)) {
            // Its place ran out before this copy got to its entry.
            Refuse(id, created ? CreateRoomRequest::Type : JoinRoomRequest::Type,
                   RoomErrorCode::RoomDoesNotExist, "the room does not exist");
            DropCopyIfUnused(room);
            return Resume(id);
        }
        // The member came back in time: its deadline, its table entry and its hold on the identity
        // go together, so that the window does not later release a place in use.
        if (auto held = sharedHeld.find({room.AppVersion(), room.Name(), c.id}); held != sharedHeld.end()) {
            heldPlaces.Remove(held->second, {room.AppVersion(), room.Name(), c.id});
            sharedHeld.erase(held);
            Release(c.id);
        }
        if (created) {
            ++roomsOfIdentity[c.id];
            if (!c.address.empty()) ++roomsOfAddress[c.address];
        }
        LeaveLobby(id, c);
        c.room = &room;
        Deliver(id, Make(JoinedRoom{created, room.Snapshot()}));
        RoomChanged(room);
        // Comes last because a held request may leave the room at once and so remove the copy;
        // nothing may use `room` or `c` afterwards.
        Resume(id);
    }

    // Feeds what the connection sent while it waited, until it waits again.
    void Resume(ConnectionId id) {
        for (;;) {
            auto it = connections.find(id);
            if (it == connections.end() || it->second.waiting || it->second.held.empty()) return;
            ClientMessage next = std::move(it->second.held.front());
            it->second.held.pop_front();
            std::visit([&](auto& request) { Handle(id, it->second, request); }, next);
        }
    }

    // The connection is detached here at once, while the other members learn of the departure when
    // the store's log entry reaches their copy. The dropped place is recorded before the copy is
    // dropped, as the room's names are used for it.
    void LeaveShared(ConnectionId id, Connection& c, CoreRoom& room, bool dropped, double heldUntil) {
        room.Detach(id);
        shared->Leave(room.AppVersion(), room.Name(), c.id, dropped);
        if (dropped) {
            Hold(c.id);
            heldPlaces.Add(heldUntil, {room.AppVersion(), room.Name(), c.id});
            sharedHeld[{room.AppVersion(), room.Name(), c.id}] = heldUntil;
        }
        DropCopyIfUnused(room);
    }

    // Sends the write to the store together with the limits and the room's lobby-visible keys,
    // since the checks on the resulting size are not made against the copy here. An applied write
    // gets no direct answer: the writer sees it through the log like everyone else.
    void WriteShared(ConnectionId id, const Connection& c, const CoreRoom& room,
                     SetRoomPropertiesRequest& r) {
        shared->Write(room.AppVersion(), room.Name(), c.id, r.properties, r.expected,
                      room.Snapshot().lobbyProperties, limits(), [this, id](SharedRooms::Written written) {
                          if (auto* refusal = std::get_if<SharedRoomRefusal>(&written))
                              return (void)Refuse(id, SetRoomPropertiesRequest::Type, refusal->code,
                                                  refusal->message);
                          if (std::get<SharedWriteResult>(written) == SharedWriteResult::Applied)
                              return (void)++stats.appliedWrites;
                          ++stats.refusedRequests;
                          ++stats.refusedWrites;
                          Deliver(id, lostRace);
                      });
    }

    // Makes a callback that speaks up when the store refuses. Success is silent, because its
    // effect arrives as a log entry.
    SharedRooms::Done RefusalTo(ConnectionId id, std::string_view request) {
        return [this, id, request = std::string(request)](std::optional<SharedRoomRefusal> refusal) {
            if (refusal) Refuse(id, request, refusal->code, refusal->message);
        };
    }

    // The copy follows the store's log; members here see each entry as members on every other process do.
    void ApplyEntry(const std::string& appVersion, const std::string& name, const RoomLogEntry& entry) {
        CoreRoom* found = rooms->Find(appVersion, name);
        // Entries at or below the copy's position are already in it, from its first snapshot or an
        // earlier delivery. At position 7, entry 7 is skipped and entry 8 applied.
        if (!found || entry.position <= found->Position()) return;
        CoreRoom& room = *found;
        room.SetPosition(entry.position);
        // Zero marks an entry without a sequence number of its own; the copy then keeps its last
        // one. Position counts log entries, while sequence is what the clients see.
        if (entry.sequence != 0) room.SetSequence(entry.sequence);
        using Kind = RoomLogEntry::Kind;
        ConnectionId countedGone = 0;
        switch (entry.kind) {
            case Kind::Entered:
                room.ApplyEntered(entry.member);
                Broadcast(room, Make(PlayerEntered{entry.sequence, entry.member}));
                break;
            case Kind::Left: {
                // A member still connected here whom the store counts as gone (this node's lease ran out
                // while Redis could not be reached): its connection is no longer in the room.
                if (const auto* here = room.FindMember(entry.member.id)) countedGone = here->connection;
                if (auto member = room.ApplyLeft(entry.member.id, entry.dropped))
                    Broadcast(room, Make(PlayerLeft{entry.sequence, *member, entry.dropped}));
                break;
            }
            case Kind::Master:
                room.SetMasterClient(entry.member.id);
                room.SetSequence(entry.sequence);
                Broadcast(room, Make(MasterClientSwitched{entry.sequence, entry.member}));
                break;
            case Kind::Properties: {
                bool lobbyChanged = false;
                room.ApplyChanges(entry.changes, lobbyChanged);
                room.SetSequence(entry.sequence);
                Broadcast(room, Make(PropertiesChanged{entry.sequence, entry.changes, entry.writer}));
                // Values that the lobby does not see need no new listing, but waiting joins must
                // still be looked at, as the position has moved on.
                if (!lobbyChanged) return SettleJoins(room);
                break;
            }
            case Kind::Flags:
                room.SetFlags(entry.visible, entry.open);
                room.SetSequence(entry.sequence);
                Broadcast(room, Make(RoomFlagsChanged{entry.sequence, entry.visible, entry.open}));
                break;
            case Kind::Call: {
                const auto message = Make(entry.call);
                if (entry.target.empty()) {
                    Broadcast(room, message);
                } else if (const auto* target = room.FindMember(entry.target)) {
                    // The target may be connected to another process. Its connection is not known
                    // here then, so nothing is sent, and the process that has it delivers the
                    // call.
                    Deliver(target->connection, message);
                }
                return;
            }
            case Kind::Released:
                room.ReleaseHeld(entry.member.id);
                break;
            case Kind::Removed:
                return LoseCopy(appVersion, name);
        }
        RoomChanged(room);
        SettleJoins(room);
        // Left to the end, because sending the member away can leave the copy unused, and the line
        // after it may then remove the room.
        if (countedGone != 0) {
            SendAwayCountedGone(countedGone);
            UnwatchIfUnused(appVersion, name);  // the room may have no one here left
        }
    }

    // Takes out the joins whose position has been reached and attaches them. They are moved to a
    // list of their own first, since attaching runs held requests that may themselves change
    // `waitingJoins`.
    void SettleJoins(CoreRoom& room) {
        auto it = waitingJoins.find(&room);
        if (it == waitingJoins.end()) return;
        std::vector<WaitingJoin> due;
        std::erase_if(it->second, [&](const WaitingJoin& w) {
            if (w.position > room.Position()) return false;
            due.push_back(w);
            return true;
        });
        if (it->second.empty()) waitingJoins.erase(it);
        for (const WaitingJoin& w : due) AttachJoined(w.connection, w.id, room, w.created);
    }

    // Nobody here is in the room or on the way into it any more: the copy goes.
    void DropCopyIfUnused(const CoreRoom& room) { UnwatchIfUnused(room.AppVersion(), room.Name()); }

    // Takes the names by value, because DropCopyIfUnused passes the room's own strings and the
    // room may be removed here. A join in flight, an attached member or a waiting join each keep
    // the watch and the copy.
    void UnwatchIfUnused(std::string appVersion, std::string name) {
        if (joinsInFlight.contains({appVersion, name})) return;
        CoreRoom* room = rooms->Find(appVersion, name);
        if (room && (room->HasAttached() || waitingJoins.contains(room))) return;
        shared->Unwatch(appVersion, name);
        if (room) DropCopy(*room);
    }

    // Removes the copy in this process; the room itself lives on in the store. Its waiting joins
    // are erased while the address is still its own, and the version's name is copied because it
    // is needed after the room is gone.
    void DropCopy(CoreRoom& room) {
        Version& version = VersionOf(room.AppVersion());
        --version.rooms;
        const std::string appVersion = room.AppVersion();
        waitingJoins.erase(&room);
        rooms->Remove(room);
        ForgetIfUnused(appVersion);
    }

    // A newer listing replaces the room's entry; the room list and join-random see it at once.
    void ApplyListing(const std::string& appVersion, const std::string& name, const RoomListing& listing) {
        // A listing may still arrive after the last lobby member left. Keeping it would bring back
        // the version that was just forgotten.
        if (!watchedLists.contains(appVersion)) return;
        auto [known, added] = listings.try_emplace({appVersion, name}, listing.created, listing.position);
        if (!added) {
            const auto [created, position] = known->second;
            // Creation is compared first, then position. With (5, 12) known, (5, 9), (5, 12) and
            // (4, 40) are ignored, while (5, 13) and (6, 1) are taken: a room made again under the
            // same name starts its positions afresh.
            if (listing.created < created || (listing.created == created && listing.position <= position))
                return;
            known->second = {listing.created, listing.position};
        }
        Version& version = VersionOf(appVersion);
        // The old shell goes before the new one is added, which frees its name and serial. A
        // listing that says the room was removed stops after that, with its version still noted.
        if (CoreRoom* old = listed->Find(appVersion, name)) RemoveListed(version, *old);
        if (listing.removed) return;
        // A stand-alone description without members: the listed values serve as the room's
        // properties, and their keys as its lobby-visible keys, so list and index can treat the
        // shell like any room.
        RoomSnapshot snapshot{
            name, listing.maxPlayers, listing.visible, listing.open, listing.lobby, {}, {}, {}, 0};
        for (const auto& [key, value] : listing.lobby) snapshot.lobbyProperties.push_back(key);
        // Starts from the creation number and moves up to the first free one: if two rooms both
        // carry 500, the second gets 501.
        std::uint64_t serial = listing.created;
        while (listedSerials.contains(serial)) ++serial;
        listedSerials.insert(serial);
        CoreRoom& shell =
            listed->Add(std::make_unique<CoreRoom>(serial, appVersion, snapshot, StringArray{}));
        shell.SetListedPlaces(listing.placesTaken);
        version.list.Changed(shell);
        version.match.Update(shell);
    }

    // List and index let go of the shell while it still exists; its serial is read and freed
    // before the store destroys it.
    void RemoveListed(Version& version, CoreRoom& shell) {
        version.list.Removed(shell);
        version.match.Remove(shell);
        listedSerials.erase(shell.Serial());
        listed->Remove(shell);
    }

    // Nobody here looks at the version's list any more: it is no longer followed.
    void ForgetListings(const std::string& appVersion) {
        if (!watchedLists.erase(appVersion)) return;
        shared->UnwatchList(appVersion);
        // The shells are collected first, because removing them during the walk would change the
        // store being walked.
        std::vector<CoreRoom*> shells;
        listed->ForEach(appVersion, [&](CoreRoom& shell) { shells.push_back(&shell); });
        Version& version = VersionOf(appVersion);
        for (CoreRoom* shell : shells) RemoveListed(version, *shell);
        std::erase_if(listings, [&](const auto& entry) { return entry.first.first == appVersion; });
    }

    // The client joins again, here or elsewhere, with its resume token.
    void SendToRejoin(ConnectionId id, const char* told, const char* logged) {
        Deliver(id, Make(Disconnected{RoomErrorCode::StoreUnavailable, told}));
        Drop(id, logged);
    }

    // Into the place the store holds for it.
    void SendAwayCountedGone(ConnectionId id) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        it->second.room = nullptr;  // the store has taken it out of the room already
        SendToRejoin(id, "the room's store counted this player as gone",
                     "closed: the room's store counted the player as gone");
    }

    // The copy can no longer follow the room: its members here are sent away to join it again.
    void LoseCopy(const std::string& appVersion, const std::string& name) {
        CoreRoom* room = rooms->Find(appVersion, name);
        if (!room) return;
        // The connections are gathered first, because dropping one detaches it from the room whose
        // members are being read.
        std::vector<ConnectionId> members;
        for (const auto& m : room->Members())
            if (m.connection != 0) members.push_back(m.connection);
        // The lookup also leaves an entry for the room if there was none. While it stands,
        // UnwatchIfUnused keeps the copy, so the drops below do not remove it halfway through.
        for (const auto& join : waitingJoins[room]) members.push_back(join.connection);
        for (ConnectionId member : members)
            SendToRejoin(member, "the room's store lost this server's copy of the room",
                         "closed: the room's copy was lost");
        // Looked up again instead of trusting the old pointer, as the drops run code that can
        // remove rooms.
        if ((room = rooms->Find(appVersion, name))) DropCopy(*room);
    }

    // ---- Requests ----

    bool Require(ConnectionId id, const Connection& c, std::string_view request, bool inRoom) {
        if (!c.bound) return Refuse(id, request, RoomErrorCode::InvalidState, "connect first");
        if (inRoom && !c.room) return Refuse(id, request, RoomErrorCode::InvalidState, "not in a room");
        if (!inRoom && c.room) return Refuse(id, request, RoomErrorCode::InvalidState, "already in a room");
        return true;
    }

    void Handle(ConnectionId id, Connection& c, ConnectRequest& r) {
        const auto type = ConnectRequest::Type;
        if (c.bound) return (void)Refuse(id, type, RoomErrorCode::InvalidState, "already connected");
        if (!RoomLimits::IsValidName(r.appVersion, limits().maxAppVersionLength))
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, "the app version is not a valid name");
        if (!RoomLimits::IsValidName(r.id, limits().maxIdentityLength))
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, "the identity is not a valid name");
        if (r.resumeToken.size() > limits().maxResumeTokenLength)
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, "the resume token is too long");
        auto it = identities.find(r.id);
        if (shared) {
            // The store knows every node's identities and decides whose the token is.
            c.waiting = true;
            // The token has to outlast the held place and then the memory: 30 and 600 seconds make
            // 630. At least 1 is passed even if both are set to zero.
            const std::size_t keep = limits().identityMemorySeconds + limits().reconnectWindowSeconds;
            return shared->Claim(r.id, r.resumeToken, options.tokenSource(), std::max<std::size_t>(keep, 1),
                                 [this, id, r](SharedRooms::Claimed claimed) mutable {
                                     auto found = connections.find(id);
                                     if (found == connections.end()) return;
                                     found->second.waiting = false;
                                     if (auto* refusal = std::get_if<SharedRoomRefusal>(&claimed))
                                         Refuse(id, ConnectRequest::Type, refusal->code, refusal->message);
                                     else
                                         Bind(id, found->second, r, std::get<std::string>(claimed));
                                     Resume(id);
                                 });
        }
        // A known identity is given out just to the holder of its token, whether it is connected,
        // held or remembered. An unknown one is free, and the token sent with it is not looked at.
        if (it != identities.end() && !SameToken(it->second.token, r.resumeToken))
            return (void)Refuse(id, type, RoomErrorCode::IdentityInUse, "the identity is in use");
        // The choice yields a copy of the token, not a reference into the table, so it survives if
        // Replace causes the entry to be erased.
        Bind(id, c, r, it != identities.end() ? it->second.token : options.tokenSource());
    }

    // Ties the connection to an identity that has been granted. An older connection is closed
    // first, which turns its place in a room into a held one that this connection can then join
    // again.
    void Bind(ConnectionId id, Connection& c, ConnectRequest& r, const std::string& token) {
        auto it = identities.find(r.id);
        if (it != identities.end() && it->second.connection != 0 && it->second.connection != id)
            Replace(it->second.connection);
        // Looked up anew: closing the old connection may have remembered or even erased the
        // binding that `it` pointed to. Recall then undoes the remembering.
        IdentityBinding& binding = identities[r.id];
        Recall(binding, r.id);
        binding.token = token;
        binding.connection = id;
        c.bound = true;
        // The login deadline was added with exactly this time and is met now. Without the removal
        // it would stay in the queue until it came due.
        logins.Remove(c.loginBy, id);
        c.appVersion = std::move(r.appVersion);
        c.id = std::move(r.id);
        Log("connection " + std::to_string(id) + " is " + LogText(c.id) + " (app " + LogText(c.appVersion) +
            ")");
        // Uses the moved-to fields, as the request's strings are empty or unspecified by now.
        // Welcome goes out before the lobby messages that EnterLobby sends.
        Deliver(id, Make(Welcome{c.id, binding.token}));
        EnterLobby(id, c);
    }

    // The identity's old connection gives way to one that resumed it.
    void Replace(ConnectionId old) {
        Deliver(old,
                Make(Disconnected{RoomErrorCode::ConnectionReplaced, "the identity was resumed elsewhere"}));
        Drop(old, "replaced");
    }

    // Runs the checks before anything is changed or counted, so a refusal leaves no trace of a
    // room. Afterwards the room is either asked for from the shared store or made here and joined
    // by its maker.
    void Handle(ConnectionId id, Connection& c, CreateRoomRequest& r) {
        const auto type = CreateRoomRequest::Type;
        if (!Require(id, c, type, false)) return;
        if (auto problem = CheckOptions(r.options))
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, *problem);
        if (r.name && !RoomLimits::IsValidName(*r.name, limits().maxRoomNameLength))
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, "the room name is not a valid name");
        // With a shared store this sees the copies held here; a name taken elsewhere comes back as
        // the store's refusal.
        if (r.name && rooms->Find(c.appVersion, *r.name))
            return (void)Refuse(id, type, RoomErrorCode::RoomNameTaken, "a room of that name exists");
        if (rooms->Count() >= limits().maxRooms)
            return (void)Refuse(id, type, RoomErrorCode::ServiceFull,
                                "the service holds all the rooms it can");
        if (auto share = OverRoomShare(c)) return (void)Refuse(id, type, RoomErrorCode::ShareUsed, *share);
        std::string name = r.name ? std::move(*r.name) : PickRoomName(c.appVersion);
        if (shared) {
            const std::int32_t maxPlayers =
                r.options.maxPlayers == 0 ? limits().maxPlayersPerRoom : r.options.maxPlayers;
            c.waiting = true;
            ++joinsInFlight[{c.appVersion, name}];
            return shared->Create(
                c.appVersion, name, r.options, maxPlayers, c.id,
                [this, id, who = c.id, version = c.appVersion, name](SharedRooms::Joined joined) {
                    JoinAnswered(id, who, version, name, CreateRoomRequest::Type, true, std::move(joined));
                });
        }
        CoreRoom& room = AddRoom(c, std::move(name), r.options);
        Join(id, c, room, true);
    }

    // Returns the first problem, or nullopt if the options can be used. Limits on counts are
    // checked before the loops, which bounds the work that a refused request can cause.
    std::optional<std::string> CheckOptions(const RoomOptions& o) const {
        if (o.maxPlayers < 0 || o.maxPlayers > limits().maxPlayersPerRoom)
            return "the maximum of players must be from 0 to " + std::to_string(limits().maxPlayersPerRoom);
        if (o.lobbyProperties.size() > limits().maxLobbyProperties)
            return "more than " + std::to_string(limits().maxLobbyProperties) + " lobby-visible properties";
        for (const auto& key : o.lobbyProperties)
            if (auto problem = RoomLimits::CheckProperty(key, {}, limits())) return problem;
        if (auto problem = RoomLimits::CheckTable(o.initialProperties, limits())) return problem;
        // Null values stand for absent properties and do not count. With mode = 1 and map = null,
        // the stored table holds just mode, and if both keys are lobby-visible the lobby view
        // holds just mode too.
        PropertyTable stored;
        for (const auto& [key, value] : o.initialProperties)
            if (!IsNull(value)) stored.Set(key, value);
        if (auto problem = CoreRoom::CheckFits({stored.Size(), RoomLimits::TableBytes(stored)}, limits()))
            return problem;
        PropertyTable lobbyView;
        for (const auto& key : o.lobbyProperties)
            if (stored.Contains(key)) lobbyView.Set(key, stored.Get(key));
        return CheckLobbyBytes(RoomLimits::TableBytes(lobbyView));
    }

    // Every lobby member may be sent a room's lobby-visible values, so they are bounded apart.
    std::optional<std::string> CheckLobbyBytes(std::size_t bytes) const {
        if (bytes <= limits().maxLobbyBytesPerRoom) return std::nullopt;
        return "the room's lobby-visible properties would hold more than " +
               std::to_string(limits().maxLobbyBytesPerRoom) + " bytes";
    }

    // Joins by name. With a shared store the local lookup is skipped, since the room may exist
    // without a copy here.
    void Handle(ConnectionId id, Connection& c, JoinRoomRequest& r) {
        const auto type = JoinRoomRequest::Type;
        if (!Require(id, c, type, false)) return;
        if (shared) return JoinShared(id, c, type, r.name);
        CoreRoom* found = rooms->Find(c.appVersion, r.name);
        if (!found) return (void)Refuse(id, type, RoomErrorCode::RoomDoesNotExist, "the room does not exist");
        CoreRoom& room = *found;
        // A member whose connection dropped comes back to its held place even when the room was closed
        // meanwhile, and while it is held nobody else can take it.
        const bool returning = room.FindHeld(c.id) != nullptr;
        if (!room.IsOpen() && !returning)
            return (void)Refuse(id, type, RoomErrorCode::RoomClosed, "the room is closed");
        if (room.IsFull() && !returning)
            return (void)Refuse(id, type, RoomErrorCode::RoomFull, "the room is full");
        Join(id, c, room, false);
    }

    // Picks at random among the rooms that match. In the local case the candidates need no further
    // check for open or full rooms here; a shared pick can be out of date, and the store has the
    // last word.
    void Handle(ConnectionId id, Connection& c, JoinRandomRoomRequest& r) {
        const auto type = JoinRandomRoomRequest::Type;
        if (!Require(id, c, type, false)) return;
        if (auto problem = CheckQuery(r.expectedProperties, r.maxPlayers))
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, *problem);
        std::uint64_t examined = 0;
        const auto& candidates =
            VersionOf(c.appVersion)
                .match.Candidates(r.expectedProperties, r.maxPlayers, EveryRoom(c.appVersion), examined);
        stats.roomsExamined += examined;
        requestWork += examined;
        if (candidates.empty())
            return (void)Refuse(id, type, RoomErrorCode::NoRandomMatch, "no open room matches");
        const auto pick = random.Next(static_cast<std::int32_t>(candidates.size()));
        // With a shared store this is a listing shell, good for its name and not for joining.
        CoreRoom& room = *candidates[static_cast<std::size_t>(pick)];
        if (shared) return JoinShared(id, c, type, room.Name());
        Join(id, c, room, false);
    }

    // Needs a bound connection but works in a room as well: the filter is kept and applied at the
    // next entry to the lobby. In the lobby the whole list is sent again, since the old one was
    // cut by another filter.
    void Handle(ConnectionId id, Connection& c, SetRoomListFilterRequest& r) {
        const auto type = SetRoomListFilterRequest::Type;
        if (!c.bound) return (void)Refuse(id, type, RoomErrorCode::InvalidState, "connect first");
        if (auto problem = CheckQuery(r.expectedProperties, r.maxPlayers))
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, *problem);
        c.listFilter = {std::move(r.expectedProperties), r.maxPlayers};
        if (c.inLobby) SendWholeList(id, c, VersionOf(c.appVersion));
    }

    // The expected lobby values and maximum of players of join-random and of a room-list filter.
    std::optional<std::string> CheckQuery(const PropertyTable& expected, std::int32_t maxPlayers) const {
        if (maxPlayers < 0 || maxPlayers > limits().maxPlayersPerRoom)
            return "the maximum of players is out of range";
        if (expected.Size() > limits().maxLobbyProperties) return "too many expected properties";
        return RoomLimits::CheckTable(expected, limits());
    }

    // A deliberate leave, so no place is held. LeftRoom goes out before the lobby messages; with a
    // shared store it does not wait for the store to confirm.
    void Handle(ConnectionId id, Connection& c, LeaveRoomRequest&) {
        if (!Require(id, c, LeaveRoomRequest::Type, true)) return;
        Leave(id, c, false);
        Deliver(id, Make(LeftRoom{}));
        EnterLobby(id, c);
    }

    // Sets properties, optionally on condition that others have expected values. Form and size are
    // checked before the condition, so an oversized write is a bad request even when its condition
    // fails too, and nothing changes until Apply.
    void Handle(ConnectionId id, Connection& c, SetRoomPropertiesRequest& r) {
        const auto type = SetRoomPropertiesRequest::Type;
        if (!Require(id, c, type, true)) return;
        CoreRoom& room = *c.room;
        if (r.properties.Empty()) return (void)Refuse(id, type, RoomErrorCode::BadRequest, "no properties");
        if (r.expected.Size() > limits().maxKeysPerRoom)
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, "too many expected properties");
        for (const auto* table : {&r.properties, &r.expected})
            if (auto problem = RoomLimits::CheckTable(*table, limits()))
                return (void)Refuse(id, type, RoomErrorCode::BadRequest, *problem);
        if (shared) return WriteShared(id, c, room, r);
        const CoreRoom::Size size = room.SizeAfter(r.properties);
        if (auto problem = CoreRoom::CheckFits(size, limits()))
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, *problem);
        if (auto problem = CheckLobbyBytes(room.LobbyBytesAfter(r.properties)))
            return (void)Refuse(id, type, RoomErrorCode::BadRequest, *problem);
        // Goes around Refuse on purpose: the failure is counted in the statistics, but costs no
        // refusal budget and writes no log line.
        if (!room.Properties().Matches(r.expected)) {
            ++stats.refusedRequests;
            ++stats.refusedWrites;
            return Deliver(id, lostRace);
        }
        bool lobbyChanged = false;
        // Takes the size worked out above instead of measuring the table again, so that size must
        // come from the same properties and the same state of the room.
        const std::uint64_t sequence = room.Apply(r.properties, size, lobbyChanged);
        ++stats.appliedWrites;
        // The properties are moved into the message, so this has to follow Apply. The writer gets
        // it too, as its confirmation.
        Broadcast(room, Make(PropertiesChanged{sequence, std::move(r.properties), c.id}));
        if (lobbyChanged) RoomChanged(room);
    }

    // Each flag may be left out, but not both. With a shared store there is no direct answer;
    // members see the change when its log entry arrives.
    void Handle(ConnectionId id, Connection& c, SetRoomFlagsRequest& r) {
        const auto type = SetRoomFlagsRequest::Type;
        if (!Require(id, c, type, true)) return;
        if (!r.isVisible && !r.isOpen) return (void)Refuse(id, type, RoomErrorCode::BadRequest, "no flags");
        CoreRoom& room = *c.room;
        if (shared) return shared->SetFlags(room.AppVersion(), room.Name(), r.isVisible, r.isOpen);
        const bool wasVisible = room.IsVisible();
        const std::uint64_t sequence = room.SetFlags(r.isVisible, r.isOpen);
        Broadcast(room, Make(RoomFlagsChanged{sequence, room.IsVisible(), room.IsOpen()}));
        // A room hidden before and after has no listing to change. Going from visible to hidden
        // still has to be passed on, or the old entry would stay in the list.
        if (wasVisible || room.IsVisible()) RoomChanged(room);
    }

    // Here the sender must be the current master and the target a member. With a shared store both
    // questions go to the store, since the copy may be behind it.
    void Handle(ConnectionId id, Connection& c, SetMasterClientRequest& r) {
        const auto type = SetMasterClientRequest::Type;
        if (!Require(id, c, type, true)) return;
        CoreRoom& room = *c.room;
        if (shared)
            return shared->SetMaster(room.AppVersion(), room.Name(), c.id, r.id,
                                     RefusalTo(id, SetMasterClientRequest::Type));
        if (room.MasterClient() != c.id)
            return (void)Refuse(id, type, RoomErrorCode::NotMasterClient, "only the master client may");
        const auto* target = room.FindMember(r.id);
        if (!target) return (void)Refuse(id, type, RoomErrorCode::NoSuchMember, "no such member");
        // Copied before the room is changed, so the message does not depend on the pointer into
        // its members.
        const RoomMember master = target->member;
        Broadcast(room, Make(MasterClientSwitched{room.SetMasterClient(master.id), master}));
    }

    // Sends a call to one member or, with an empty target, to everyone in the room including the
    // sender. The sender's details are taken from the room and not from the request, so a client
    // cannot speak as another.
    void Handle(ConnectionId id, Connection& c, RemoteCallRequest& r) {
        const auto type = RemoteCallRequest::Type;
        if (!Require(id, c, type, true)) return;
        if (auto problem = CheckCall(r)) return (void)Refuse(id, type, RoomErrorCode::BadRequest, *problem);
        CoreRoom& room = *c.room;
        const CoreRoom::Member* target = nullptr;
        // Checked here just for local rooms: a copy of a shared room may not show the target yet,
        // so the store decides.
        if (!shared && !r.target.empty() && !(target = room.FindMember(r.target)))
            return (void)Refuse(id, type, RoomErrorCode::NoSuchMember, "no such member");
        if (shared)
            return shared->Call(
                room.AppVersion(), room.Name(),
                RemoteCall{std::move(r.method), std::move(r.arguments), room.FindMember(c.id)->member},
                r.target, RefusalTo(id, RemoteCallRequest::Type));
        const auto message =
            Make(RemoteCall{std::move(r.method), std::move(r.arguments), room.FindMember(c.id)->member});
        if (target)
            Deliver(target->connection, message);
        else
            Broadcast(room, message);
    }

    // Bounds the number of arguments and then their total length: three arguments of 400 bytes
    // count as 1200, whatever each may be on its own.
    std::optional<std::string> CheckCall(const RemoteCallRequest& r) const {
        if (!RoomLimits::IsValidName(r.method, limits().maxMethodNameLength))
            return "the method is not a valid name";
        if (r.arguments.size() > limits().maxCallArguments)
            return "more than " + std::to_string(limits().maxCallArguments) + " arguments";
        std::size_t bytes = 0;
        for (const auto& a : r.arguments) bytes += a.size();
        if (bytes > limits().maxCallBytes)
            return "the arguments are longer than " + std::to_string(limits().maxCallBytes) + " bytes";
        return std::nullopt;
    }

    // ---- Connections ----

    void Drop(ConnectionId id, const char* why) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        Connection& c = it->second;
        // Before Unbind, so that the held place already counts when the binding loses its
        // connection. The other way round, the identity would go into memory although a place
        // still refers to it.
        if (c.room) Leave(id, c, true);
        LeaveLobby(id, c);
        if (c.bound)
            Unbind(c, id);
        else
            logins.Remove(c.loginBy, id);
        if (!c.address.empty()) Uncount(connectionsOf, c.address);
        Log("connection " + std::to_string(id) + " " + why);
        // Last, because `c` refers into the table. A join still waiting for the store is noticed
        // later, when its answer finds no connection.
        connections.erase(id);
    }

    // ---- Windows ----

    void EndDue() {
        const double now = Now();
        for (ConnectionId id : logins.TakeDue(now)) {
            auto it = connections.find(id);
            if (it == connections.end() || it->second.bound) continue;
            // Drop removes the deadline of an unbound connection; with a time below zero it looks
            // for one that was never added.
            it->second.loginBy = -1;  // already taken out of the logins
            const std::string why =
                "no connect within " + std::to_string(limits().loginTimeoutSeconds) + " seconds";
            Deliver(id, Make(Disconnected{RoomErrorCode::LoginTimeout, why}));
            Drop(id, ("closed: " + why).c_str());
        }
        for (const HeldRef& ref : heldPlaces.TakeDue(now)) EndHeldPlace(ref);
        for (const std::string& id : remembered.TakeDue(now)) {
            auto it = identities.find(id);
            // Checks the mark again, as the identity may have been bound since, or remembered anew
            // with a later time.
            if (it != identities.end() && it->second.forgetAt && it->second.forgetAt <= now)
                identities.erase(it);
        }
    }

    // Closings come first, so that the room changes they cause are part of the lists published
    // right after.
    void AfterWork() {
        EndOverRefusalBudget();
        AfterRequest();
    }
};

RoomServiceCore::RoomServiceCore(RoomServiceCoreOptions options)
    : _impl(std::make_unique<Impl>(std::move(options))) {}

RoomServiceCore::~RoomServiceCore() = default;

// Admits a connection or refuses it through its sink, before it has a number. Expired windows are
// ended first, so that connections overdue with their login do not use up places. The new one must
// bind in time: opened at 100 with 10 seconds allowed, it is closed from 110 on.
std::optional<ConnectionId> RoomServiceCore::Open(MessageSink sink, std::string address) {
    Impl& s = *_impl;
    s.EndDue();
    const auto refuse = [&](std::int32_t code, std::string why) -> std::optional<ConnectionId> {
        s.Log("connection from " + LogText(address) + " refused: " + why);
        sink(Make(Disconnected{code, std::move(why)}));
        return std::nullopt;
    };
    if (s.connections.size() >= s.limits().maxConnections)
        return refuse(RoomErrorCode::ServiceFull, "the service holds all the connections it can");
    if (!address.empty()) {
        auto share = s.connectionsOf.find(address);
        if (share != s.connectionsOf.end() && share->second >= s.limits().maxConnectionsPerAddress)
            return refuse(
                RoomErrorCode::ShareUsed,
                "this address holds " + std::to_string(s.limits().maxConnectionsPerAddress) + " connections");
        // Counted after the last check that can refuse, since a refused connection is never
        // dropped and so would never be counted off.
        ++s.connectionsOf[address];
    }
    const ConnectionId id = s.nextConnection++;
    Connection connection;
    connection.sink = std::move(sink);
    connection.address = std::move(address);
    // Starts with a full budget, so early mistakes are forgiven just like later ones.
    connection.refusals = static_cast<double>(s.limits().maxRefusalsPerMinute);
    connection.refusalsAt = s.Now();
    connection.loginBy = connection.refusalsAt + static_cast<double>(s.limits().loginTimeoutSeconds);
    s.logins.Add(connection.loginBy, id);
    s.connections.emplace(id, std::move(connection));
    s.Log("connection " + std::to_string(id) + " opened");
    return id;
}

// The entry point for every request. EndDue may close this very connection, so it is looked up
// afterwards, and a message from one already closed is dropped without an answer.
void RoomServiceCore::Receive(ConnectionId connection, ClientMessage message) {
    _impl->EndDue();
    auto it = _impl->connections.find(connection);
    if (it == _impl->connections.end()) return;
    _impl->requestWork = 0;
    // Queued in order of arrival for Resume. Handling them now would judge them by where the
    // connection was before its pending request, for example still in the lobby.
    if (it->second.waiting) {
        // Bounded like the transport's own queue of a connection's requests.
        if (it->second.held.size() >= std::max<std::size_t>(_impl->limits().maxPendingPerConnection, 1))
            _impl->Refuse(connection, std::visit([](const auto& r) { return r.Type; }, message),
                          RoomErrorCode::StoreUnavailable, "the store has not answered this connection yet");
        else
            it->second.held.push_back(std::move(message));
    } else
        std::visit([&](auto& request) { _impl->Handle(connection, it->second, request); }, message);
    _impl->AfterWork();
}

// For a connection the transport has lost or ended: nothing is sent to it, and its place in a room
// is held for the reconnection window.
void RoomServiceCore::Close(ConnectionId connection) {
    _impl->EndDue();
    _impl->Drop(connection, "closed");
    _impl->AfterWork();
}

// Sends the gathered list changes. It is what brings them to lobby members when publishing at once
// is turned off, so it has to be called regularly then.
void RoomServiceCore::PublishRoomList() {
    _impl->PublishAll();
}

// Must be called now and then even without traffic, or timeouts and held places would wait for the
// next request.
void RoomServiceCore::Tick() {
    _impl->EndDue();
    _impl->AfterWork();
}

const RoomServiceLimits& RoomServiceCore::Limits() const {
    return _impl->limits();
}

// Set back to zero by Receive, so read it after a request and before the next. Lobby work done
// when a store answer arrives later is added to the same number.
std::uint64_t RoomServiceCore::WorkOfLastRequest() const {
    return _impl->requestWork;
}

const RoomServiceStats& RoomServiceCore::Stats() const {
    return _impl->stats;
}

std::size_t RoomServiceCore::ConnectionCount() const {
    return _impl->connections.size();
}

// With a shared store this counts the copies held here, not the rooms of every process.
std::size_t RoomServiceCore::RoomCount() const {
    return _impl->rooms->Count();
}

// Returns a snapshot by value, so the caller keeps no tie to the room. With a shared store a room
// without a copy here is not found.
std::optional<RoomSnapshot> RoomServiceCore::FindRoom(std::string_view appVersion,
                                                      std::string_view name) const {
    const CoreRoom* room = _impl->rooms->Find(appVersion, name);
    if (!room) return std::nullopt;
    return room->Snapshot();
}

}  // namespace cardroom
