/*
 * Keeps a count of the active cards in its subtree on a text child. Activation starts a task that
 * recounts at each end of frame, deactivation stops it and empties the text, so an inactive
 * counter does no counting.
 */
#include "Cards/CardStackCount.h"

#include "Cards/Card.h"
#include "Platform/Frames.h"

namespace cardroom {

namespace {

int CountCardsBelow(const SceneObject& object) {
    int count = 0;
    for (const SceneObject* child : object.Children()) {
        // An inactive child hides its whole branch, so nothing below it is counted.
        if (!child->ActiveSelf()) continue;
        if (dynamic_cast<const Card*>(child)) ++count;
        // Cards are searched too: a card lying under another card counts as well.
        count += CountCardsBelow(*child);
    }
    return count;
}

}  // namespace

CardStackCount::CardStackCount(std::string name) : SceneObject(std::move(name)) {
    CountText.SetParent(this);
    ActiveInHierarchyChanged.Connect([this](bool active) { ActiveChanged(active); });
    // An object already active here would otherwise show nothing until its next change of state.
    if (ActiveInHierarchy()) ActiveChanged(true);
}

CardStackCount::~CardStackCount() = default;

void CardStackCount::ActiveChanged(bool active) {
    // Stopping first keeps a repeated activation from running two counting loops.
    StopTasks();
    if (active) {
        StartTask(CountAfterEveryFrame());
    } else {
        CountText.SetText("");
    }
}

void CardStackCount::UpdateDeckCountIndicator() {
    const int count = CountCardsBelow(*this);
    CountText.SetText(count == 0 ? "" : std::to_string(count));
}

FrameTask CardStackCount::CountAfterEveryFrame() {
    while (true) {
        co_await EndOfFrame();
        UpdateDeckCountIndicator();
    }
}

}  // namespace cardroom
