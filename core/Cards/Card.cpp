/*
 * Moves a card object between stacks and switches its picture between face and back. A move lifts
 * the card to the top-level canvas, trades its old slot for one in the new stack, interpolates its
 * placement frame by frame, then settles it as a child of that slot. Moves are coroutines spanning
 * several frames, so they share a flag with the card that its destructor clears.
 */
#include "Cards/Card.h"

#include <algorithm>

#include "Cards/CardLayout.h"
#include "Cards/CardStack.h"
#include "Extensions/TransformExtensions.h"
#include "Platform/Audio.h"
#include "Platform/DeviceContext.h"
#include "Platform/Frames.h"

namespace cardroom {

namespace {

Vec2 Lerp(Vec2 a, Vec2 b, double t) {
    return a + (b - a) * t;
}

struct Flights {
    double Time = 0.6;
};

}  // namespace

double Card::FlightTime() {
    return DeviceContext::Current().Statics<Flights>().Time;
}

void Card::SetFlightTime(double seconds) {
    DeviceContext::Current().Statics<Flights>().Time = seconds;
}

Card::Card() {
    AddBehaviour<CanvasGroup>();
    SetActive(false);
}

Card::Card(std::string cardRef) : Image(std::move(cardRef)) {
    AddBehaviour<CanvasGroup>();
    OnActivated();
}

Card::~Card() {
    *_alive = false;
}

void Card::OnActivated() {
    _id = CardReference::Parse(Name());
    _back = BackName;
    _face = FaceName(_id.Suit, _id.Rank);
    ShowPicture();
}

void Card::SetIsShown(bool shown) {
    _shown = shown;
    ShowPicture();
}

void Card::ShowPicture() {
    const std::string& picture = _shown ? _face : _back;
    // Both names are empty until activation, so a side chosen earlier is just remembered and
    // OnActivated draws it.
    if (!picture.empty()) SetSprite(picture);
}

FrameTask Card::MoveTo(CardStack& newStack) {
    return _moveTo(newStack, FlightTime());
}

FrameTask Card::InstantMove(CardStack& newStack) {
    return _moveTo(newStack, 0);
}

FrameTask Card::_moveTo(CardStack& newStack, double duration) {
    // This copy keeps the flag readable after the card is gone; it is tested after a wait, before
    // members are touched again.
    const auto alive = _alive;
    // Drawn above everything else while it flies.
    ReparentKeepingPlace(*this, TopLevelCanvas(*this));
    _inFlight = true;
    // Releasing before reserving lets a card moved within a full stack take its own place again.
    if (Stack) Stack->ReleaseSlot(Slot);
    Stack = &newStack;
    newStack.BeforeCardAdded(*this);
    SceneObject* target = newStack.ReserveSlot();
    Slot = target;
    if (duration > 0) {
        if (newStack.AudioClip) newStack.AudioClip->Play();
        co_await MoveRoutine(*target, duration);
        if (!*alive) co_return;
    }
    _inFlight = false;
    SetParent(target);
    FillParent(*this);
    TransformExtensions::Reset(*this);
}

FrameTask Card::MoveRoutine(SceneObject& target, double duration) {
    const auto alive = _alive;
    const Placement start = WorldPlacement(*this);
    const Placement end = WorldPlacement(target);
    if (!(duration > 0)) duration = 1e-9;  // no flight to speak of: land at the end of the first step
    double t = 0;
    while (t <= 1) {
        // The loop ends once t has passed 1, and clamping makes the last step land on the end: a
        // 0.6 s flight at 0.25 s a frame gives t = 0.417, 0.833, 1.25, so k finishes at 1.
        t += CurrentScheduler().DeltaTime() / duration;
        const double k = std::clamp(t, 0.0, 1.0);
        SetWorldPlacement(
            *this, {Lerp(start.Position, end.Position, k), NlerpDegrees(start.Rotation, end.Rotation, k),
                    Lerp(start.Scale, end.Scale, k), Lerp(start.Size, end.Size, k)});
        co_await NextFrame();
        if (!*alive) co_return;
    }
}

}  // namespace cardroom
