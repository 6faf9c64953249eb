#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace cardroom {

class CoreRoom;

// Where RoomServiceCore keeps its rooms: a directory of rooms per application version, in the order they
// were created. The store decides nothing; every rule stays in the core. It sits behind this interface so
// that the rooms can move to a shared store for several server processes without the semantics changing.
// Called from the core's one thread only.
class RoomStore {
public:
    virtual ~RoomStore() = default;

    // The room of that name for the application version, or null.
    virtual CoreRoom* Find(std::string_view appVersion, std::string_view name) const = 0;
    // Keeps a new room; its name must be free in its application version.
    virtual CoreRoom& Add(std::unique_ptr<CoreRoom> room) = 0;
    // Forgets the room and destroys it.
    virtual void Remove(const CoreRoom& room) = 0;
    // Visits the rooms of one application version, oldest first (the room list's order).
    virtual void ForEach(std::string_view appVersion, const std::function<void(CoreRoom&)>& visit) const = 0;
    // All rooms of all versions.
    virtual std::size_t Count() const = 0;
};

// The store of a single server process: the rooms live in its memory.
std::unique_ptr<RoomStore> MakeMemoryRoomStore();

}  // namespace cardroom
