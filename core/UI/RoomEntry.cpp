/*
 * Assembles one entry of the room list and makes further entries from a template. Copy takes over
 * placement and the active state but no texts, sprites or click listeners, so its caller fills
 * those in.
 */
#include "UI/RoomEntry.h"

#include <memory>

namespace cardroom {

RoomEntry::RoomEntry(std::string name) : SceneObject(std::move(name)) {
    for (Image& flag : Countries) {
        flag.SetParent(this);
        // Copy also builds through this constructor, so a new entry's flags stay hidden until
        // switched on.
        flag.SetActive(false);
    }
    Status.SetParent(this);
    Speed.SetParent(this);
    Level.SetParent(this);
    Join.SetParent(this);
    JoinText.SetParent(&Join);
}

std::unique_ptr<RoomEntry> RoomEntry::Copy(std::string name) const {
    auto copy = std::make_unique<RoomEntry>(std::move(name));
    copy->SetTransform(Transform());
    for (std::size_t i = 0; i < Countries.size(); ++i)
        copy->Countries[i].SetTransform(Countries[i].Transform());
    copy->Status.SetTransform(Status.Transform());
    copy->Speed.SetTransform(Speed.Transform());
    copy->Level.SetTransform(Level.Transform());
    copy->Join.SetTransform(Join.Transform());
    copy->SetActive(ActiveSelf());
    return copy;
}

}  // namespace cardroom
