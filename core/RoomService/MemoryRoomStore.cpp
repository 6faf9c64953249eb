/*
 * Keeps rooms in memory, grouped by application version. Within a version, the map by serial owns
 * the rooms and the map by name points into it, so both have to change together. Add and Remove do
 * that and keep the total count across versions.
 */
#include <map>
#include <string>
#include <unordered_map>

#include "RoomService/CoreRoom.h"
#include "RoomService/RoomStore.h"

namespace cardroom {

namespace {

class MemoryRoomStore final : public RoomStore {
public:
    CoreRoom* Find(std::string_view appVersion, std::string_view name) const override {
        auto version = _versions.find(appVersion);
        if (version == _versions.end()) return nullptr;
        // This map has no lookup by view, so the name is copied into a string; _versions compares
        // with std::less<> and needs no copy.
        auto room = version->second.byName.find(std::string(name));
        return room == version->second.byName.end() ? nullptr : room->second;
    }

    CoreRoom& Add(std::unique_ptr<CoreRoom> room) override {
        // Taken before the pointer is moved into the map; the room itself stays where it is, so
        // the reference holds until Remove.
        CoreRoom& ref = *room;
        Version& version = _versions[ref.AppVersion()];
        // Name and serial must be new to the version, because emplace leaves an existing entry in
        // place.
        version.byName.emplace(ref.Name(), &ref);
        version.bySerial.emplace(ref.Serial(), std::move(room));
        ++_count;
        return ref;
    }

    // Destroys the room, so the caller's reference is dead afterwards. A name that is not stored
    // changes nothing, the count included.
    void Remove(const CoreRoom& room) override {
        auto version = _versions.find(room.AppVersion());
        if (version == _versions.end()) return;
        Version& rooms = version->second;
        if (!rooms.byName.erase(room.Name())) return;
        --_count;
        const auto serial = room.Serial();
        // An empty version goes too, so that versions nobody uses any more cost nothing.
        if (rooms.byName.empty())
            _versions.erase(version);  // destroys the room
        else
            rooms.bySerial.erase(serial);
    }

    void ForEach(std::string_view appVersion, const std::function<void(CoreRoom&)>& visit) const override {
        auto version = _versions.find(appVersion);
        if (version == _versions.end()) return;
        // `visit` must not remove the room it is given, as that would invalidate the iterator of
        // this loop.
        for (const auto& [serial, room] : version->second.bySerial) visit(*room);
    }

    std::size_t Count() const override { return _count; }

private:
    struct Version {
        std::map<std::uint64_t, std::unique_ptr<CoreRoom>> bySerial;  // creation order
        std::unordered_map<std::string, CoreRoom*> byName;
    };
    std::map<std::string, Version, std::less<>> _versions;
    std::size_t _count = 0;
};

}  // namespace

std::unique_ptr<RoomStore> MakeMemoryRoomStore() {
    return std::make_unique<MemoryRoomStore>();
}

}  // namespace cardroom
