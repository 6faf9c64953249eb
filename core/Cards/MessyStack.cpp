/*
 * Makes slots for a heap on demand, owns them in _made and lists the free ones as plain pointers
 * in _slotsPool. ReserveSlot takes from the front of the pool and ReleaseSlot adds at the back. A
 * slot gets its random place and tilt once, in MakeSlot, and reuse here leaves them alone.
 */
#include "Cards/MessyStack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Utils/GRandom.h"

namespace cardroom {

namespace {

constexpr double HeapRadius = 30;

// A uniformly drawn point of the disc of the heap's radius around the centre.
Vec2 RandomPointInDisc(SubtractiveRandom& random) {
    // The square root spreads the points evenly over the area: a draw of 0.25 gives radius 15, so
    // a quarter of the points fall in the inner circle, which has a quarter of the area.
    const double r = HeapRadius * std::sqrt(random.NextDouble());
    const double angle = 2 * std::numbers::pi * random.NextDouble();
    return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace

MessyStack::~MessyStack() {
    // Slots go before the stack's other parts; cards still in them are left parentless.
    _slotsPool.clear();
    _made.clear();
}

SceneObject* MessyStack::ReserveSlot() {
    if (_slotsPool.empty()) return MakeSlot();
    SceneObject* slot = _slotsPool.front();
    _slotsPool.pop_front();
    if (slot->Parent()) slot->SetSiblingIndex(static_cast<int>(slot->Parent()->Children().size()));
    return slot;
}

void MessyStack::ReleaseSlot(SceneObject* slot) {
    // A slot pooled twice would be handed out to two cards.
    if (!slot || std::find(_slotsPool.begin(), _slotsPool.end(), slot) != _slotsPool.end()) return;
    // Pointers to slots this stack did not make are ignored.
    const bool ours =
        std::any_of(_made.begin(), _made.end(), [slot](const auto& s) { return s.get() == slot; });
    if (ours) _slotsPool.push_back(slot);
}

void MessyStack::FreeAllSlots() {
    CardStack::FreeAllSlots();
    // Emptied first, so that slots already pooled are not listed twice.
    _slotsPool.clear();
    for (const auto& slot : _made) _slotsPool.push_back(slot.get());
}

SceneObject* MessyStack::MakeSlot() {
    std::unique_ptr<SceneObject> slot = SlotTemplate ? SlotTemplate() : nullptr;
    if (!slot) slot = std::make_unique<SceneObject>(Name() + "Slot");
    slot->SetParent(Root ? Root : this);
    SubtractiveRandom& random = GRandom::Instance();
    auto t = slot->Transform();
    t.Position = RandomPointInDisc(random);
    t.Rotation = random.Next(-30, 30);
    slot->SetTransform(t);
    _made.push_back(std::move(slot));
    return _made.back().get();
}

}  // namespace cardroom
