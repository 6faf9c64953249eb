#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "Cards/CardStack.h"
#include "Platform/Resources.h"

namespace cardroom {

// A stack whose slots are made on demand, each with a random offset and tilt, for a heap that should look
// thrown. Released slots are kept and handed out again, oldest first, so a heap that grows and shrinks
// reuses its slot objects. The offsets and tilts are looks only and differ between devices.
class MessyStack : public CardStack {
public:
    using CardStack::CardStack;
    ~MessyStack() override;

    // Makes a slot; a plain placement object when none is given.
    Resources::Factory SlotTemplate;

    // The oldest pooled slot, put on top of its siblings, or a new copy of the template under Root.
    SceneObject* ReserveSlot() override;
    // Keeps the slot for reuse; it stays where it is.
    void ReleaseSlot(SceneObject* slot) override;

    // The slots made so far, in the order they were made.
    std::size_t SlotsMade() const { return _made.size(); }
    std::size_t SlotsPooled() const { return _slotsPool.size(); }

protected:
    void FreeAllSlots() override;

private:
    SceneObject* MakeSlot();

    std::deque<SceneObject*> _slotsPool;
    std::vector<std::unique_ptr<SceneObject>> _made;
};

}  // namespace cardroom
