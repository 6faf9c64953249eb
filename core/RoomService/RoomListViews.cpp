/*
 * Keeps, for each distinct filter, the ordered set of rooms that pass it and the window its
 * members were last sent, and turns room changes into list updates. Enter puts a member on a view
 * and returns the whole list; Changed and Removed adjust the passing sets and mark views dirty;
 * Publish compares the new window with the one last sent and delivers the difference. The views
 * hold plain CoreRoom pointers, so a room must go through Removed before it is destroyed.
 */
#include "RoomService/RoomListViews.h"

#include <algorithm>

#include "RoomService/CoreRoom.h"

namespace cardroom {

namespace {

// Identifies a filter by text, which ViewFor compares. Each name follows its length, so its end is
// unambiguous: a maximum of 4 and the name "map" start as "m4;3:map", with the value after it.
std::string KeyOf(const RoomListFilter& filter) {
    std::string key = "m" + std::to_string(filter.maxPlayers) + ";";
    for (const auto& [name, value] : filter.expectedProperties) {
        key += std::to_string(name.size()) + ":" + name;
        AppendValueKey(key, value);
    }
    return key;
}

}  // namespace

bool RoomListFilter::Passes(const CoreRoom& room) const {
    return (maxPlayers == 0 || room.MaxPlayers() == maxPlayers) &&
           room.LobbyView().Matches(expectedProperties);
}

struct RoomListViews::View {
    RoomListFilter filter;
    std::string key;
    std::set<ConnectionId> members;
    std::uint64_t lastUse = 0;
    std::map<std::uint64_t, const CoreRoom*, std::greater<>> passing;  // by serial, newest first
    // The serial shows when a held name now belongs to a different room; Publish then sends the
    // entry again.
    std::unordered_map<std::string, std::uint64_t> held;               // name to serial, as last sent
    std::unordered_set<std::string> changed;
    bool dirty = false;
    ServerMessagePtr whole;  // the list a newcomer gets, encoded once while nothing changes
};

RoomListViews::RoomListViews(std::size_t maxEntries, std::size_t maxFilters)
    : _maxEntries(maxEntries), _maxFilters(maxFilters) {
    // ViewFor never evicts this first view, so it is there as the fallback.
    _views.push_back(std::make_unique<View>());
    _views.front()->key = KeyOf({});
}

RoomListViews::~RoomListViews() = default;

std::vector<const CoreRoom*> RoomListViews::Window(const View& view) const {
    std::vector<const CoreRoom*> window;
    window.reserve(std::min(_maxEntries, view.passing.size()));
    for (const auto& [serial, room] : view.passing) {
        if (window.size() == _maxEntries) break;
        window.push_back(room);
    }
    return window;
}

// What the members hold is now the view's window (a first member receives it whole).
void RoomListViews::Settle(View& view) const {
    view.held.clear();
    for (const CoreRoom* room : Window(view)) view.held.emplace(room->Name(), room->Serial());
    view.changed.clear();
    view.dirty = false;
}

RoomListViews::View& RoomListViews::ViewFor(const RoomListFilter& filter,
                                            const MatchIndex::RoomVisitor& everyRoom,
                                            std::uint64_t& examined) {
    const std::string key = KeyOf(filter);
    for (auto& view : _views)
        if (view->key == key) return *view;
    // The unfiltered view counts here as well: with _maxFilters at 2, a third filtered view finds
    // 3 > 2 and needs a place.
    if (_views.size() > _maxFilters) {
        // A filtered view nobody holds gives way to the new one; when every one is held, the newcomer gets
        // the unfiltered list and filters it itself.
        auto idle = _views.end();
        for (auto it = std::next(_views.begin()); it != _views.end(); ++it)
            if ((*it)->members.empty() && (idle == _views.end() || (*it)->lastUse < (*idle)->lastUse))
                idle = it;
        if (idle == _views.end()) return *_views.front();
        _views.erase(idle);
    }
    auto view = std::make_unique<View>();
    view->filter = filter;
    view->key = key;
    // From here on Changed and Removed keep `passing` current, with members or without, so an idle
    // view can be taken up again without visiting the rooms.
    everyRoom([&](CoreRoom& room) {
        ++examined;
        if (room.IsVisible() && filter.Passes(room)) view->passing.emplace(room.Serial(), &room);
    });
    _views.push_back(std::move(view));
    return *_views.back();
}

ServerMessagePtr RoomListViews::Enter(ConnectionId member, const RoomListFilter& filter,
                                      const MatchIndex::RoomVisitor& everyRoom, std::uint64_t& examined) {
    // Leaving first keeps a member on one view, and lets the view it had count as idle when
    // ViewFor needs a place.
    Leave(member);
    View& view = ViewFor(filter, everyRoom, examined);
    view.lastUse = ++_uses;
    // Without members `held` may be stale, so it is set to the window this member is about to get.
    // With members it must stay, as Publish still owes them the difference.
    if (view.members.empty()) Settle(view);
    view.members.insert(member);
    _memberViews[member] = &view;
    if (!view.whole) {
        RoomListUpdate whole{true, {}, {}};
        for (const CoreRoom* room : Window(view)) whole.rooms.push_back(room->Info());
        view.whole = std::make_shared<const ServerMessage>(std::move(whole));
    }
    return view.whole;
}

void RoomListViews::Leave(ConnectionId member) {
    auto it = _memberViews.find(member);
    if (it == _memberViews.end()) return;
    it->second->members.erase(member);
    _memberViews.erase(it);
}

void RoomListViews::Changed(const CoreRoom& room) {
    for (auto& view : _views) {
        const bool passes = room.IsVisible() && view->filter.Passes(room);
        auto it = view->passing.find(room.Serial());
        const bool passed = it != view->passing.end();
        if (passes && !passed) view->passing.emplace(room.Serial(), &room);
        if (!passes && passed) view->passing.erase(it);
        // A room that neither passed nor passes matters only while the members hold its name.
        if (!passes && !passed && !view->held.contains(room.Name())) continue;
        view->whole.reset();
        if (view->members.empty()) continue;  // a first member starts from the window as it is then
        view->changed.insert(room.Name());
        view->dirty = true;
    }
}

void RoomListViews::Removed(const CoreRoom& room) {
    for (auto& view : _views) {
        const bool passed = view->passing.erase(room.Serial()) > 0;
        if (!passed && !view->held.contains(room.Name())) continue;
        view->whole.reset();
        if (view->members.empty()) continue;
        view->changed.insert(room.Name());
        view->dirty = true;
    }
}

void RoomListViews::Publish(const Deliver& deliver) {
    for (auto& view : _views) {
        if (!view->dirty || view->members.empty()) continue;
        RoomListUpdate update;
        std::unordered_map<std::string, std::uint64_t> now;
        for (const CoreRoom* room : Window(*view)) {
            now.emplace(room->Name(), room->Serial());
            auto held = view->held.find(room->Name());
            if (held == view->held.end() || held->second != room->Serial() ||
                view->changed.contains(room->Name()))
                update.rooms.push_back(room->Info());
        }
        // Newer rooms can push a name out of the window: with room for 2 and B and A held, a new C
        // goes out as an entry and A as removed.
        for (const auto& [name, serial] : view->held)
            if (!now.contains(name)) update.removed.push_back(name);
        view->held.swap(now);
        view->changed.clear();
        view->dirty = false;
        // A room made and removed between two calls leaves nothing to send.
        if (update.rooms.empty() && update.removed.empty()) continue;
        std::sort(update.removed.begin(), update.removed.end());
        const auto message = std::make_shared<const ServerMessage>(std::move(update));
        for (ConnectionId member : view->members) deliver(member, message);
    }
}

}  // namespace cardroom
