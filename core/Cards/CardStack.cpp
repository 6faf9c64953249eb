/*
 * Builds a stack's card objects from its room value and hands out the slots they sit in.
 * Activation reads the references under the stack's name, checks them as a whole, then makes one
 * card for each; deactivation destroys the cards. Rebuilding and card moves both take places
 * through ReserveSlot, so the availability map has to match what the slots really hold.
 */
#include "Cards/CardStack.h"

#include <set>

#include "Cards/Card.h"
#include "Cards/CardLayout.h"
#include "Extensions/EnumerableExtensions.h"
#include "Extensions/TransformExtensions.h"
#include "Platform/DeviceContext.h"
#include "Platform/Elements.h"
#include "Platform/Resources.h"
#include "RoomService/RoomService.h"

namespace cardroom {

namespace {

// A fresh, inactive copy of the card template; a plain card when the device has none.
Card& CopyCardTemplate(Scene& scene) {
    std::unique_ptr<SceneObject> object = Resources::Instantiate("Card");
    if (!object) object = std::make_unique<Card>();
    // Checked before the scene adopts the object: the cast below relies on it, and a wrong object
    // is freed by its unique_ptr.
    if (!dynamic_cast<Card*>(object.get())) throw std::logic_error("the \"Card\" template is not a card");
    auto& card = static_cast<Card&>(scene.Adopt(std::move(object)));
    card.SetActive(false);
    return card;
}

}  // namespace

CardStack::CardStack(std::string name) : SceneObject(std::move(name)) {
    SetActive(false);
}

CardStack::~CardStack() = default;

SceneObject* CardStack::ReserveSlot() {
    // Without slots the cards share one parent and nothing is recorded, so such a stack cannot run
    // out of places.
    if (Slots.empty()) return Root ? Root : this;
    for (SceneObject* slot : Slots) {
        auto it = _slotAvailability.find(slot);
        // A slot missing from the map counts as free, so one added to Slots later needs no
        // registering.
        if (it == _slotAvailability.end() || it->second) {
            _slotAvailability[slot] = false;
            return slot;
        }
    }
    throw std::logic_error("stack \"" + Name() + "\" has no free slot");
}

void CardStack::ReleaseSlot(SceneObject* slot) {
    auto it = _slotAvailability.find(slot);
    // A place that is not in the map is ignored, as when a card leaves a stack without slots and
    // hands back its Root.
    if (it != _slotAvailability.end()) it->second = true;
}

void CardStack::BeforeCardAdded(Card& card) {
    card.SetIsShown(AreCardsShown);
}

bool CardStack::IsSlotFree(const SceneObject* slot) const {
    auto it = _slotAvailability.find(slot);
    return it == _slotAvailability.end() || it->second;
}

StringArray CardStack::Serialize() const {
    return EnumerableExtensions::Names(Cards);
}

void CardStack::AddTo(PropertyTable& props) const {
    props.Set(Name(), Serialize());
}

void CardStack::OnActivated() {
    Rebuild(RoomService::Of(Device()).RoomProperties());
}

void CardStack::OnDeactivated() {
    if (Text) Text->SetText("");
    Clear();
}

void CardStack::FreeAllSlots() {
    _slotAvailability.clear();
    for (SceneObject* slot : Slots) _slotAvailability[slot] = true;
}

void CardStack::Clear() {
    Scene& scene = Device().Scene();
    // Works from a copy so that the list is already empty while the cards are being destroyed.
    const std::vector<Card*> cards = Cards;
    Cards.clear();
    for (Card* card : cards) {
        // Skips a card the scene no longer owns before its pointer is followed.
        if (!scene.Owns(card)) continue;
        // Out of its slot at once, so that cards made now see only their own siblings.
        card->SetParent(nullptr);
        scene.Destroy(card);
    }
    // The cards went without ReleaseSlot, so their slots are given back here in one go.
    FreeAllSlots();
}

void CardStack::Rebuild(const PropertyTable& room) {
    if (!Root && Slots.empty()) Root = this;
    Clear();
    auto refs = room.GetStringArray(Name());
    if (!refs) return;
    // Runs before the first AddCard, so a bad reference at the end cannot leave half a stack
    // behind.
    CheckValue(*refs);
    for (const std::string& ref : *refs) AddCard(ref);
}

void CardStack::CheckValue(const StringArray& refs) const {
    const std::string stack = "stack \"" + Name() + "\": ";
    // The views point into refs, which outlives the set.
    std::set<std::string_view> seen;
    for (const std::string& ref : refs) {
        if (!CardReference::TryParse(ref)) throw BadStackValue(stack + BadCardReference(ref).what());
        // Comparing texts is enough, since TryParse accepts a single spelling of a card.
        if (!seen.insert(ref).second) throw BadStackValue(stack + "the card \"" + ref + "\" twice");
    }
    // Five references for four slots stop here rather than at the fifth ReserveSlot; a stack
    // without slots has no limit.
    if (!Slots.empty() && refs.size() > Slots.size())
        throw BadStackValue(stack + std::to_string(refs.size()) + " cards for " +
                            std::to_string(Slots.size()) + " slots");
}

void CardStack::AddCard(const std::string& cardRef) {
    Card& card = CopyCardTemplate(Device().Scene());
    card.Slot = ReserveSlot();
    card.SetParent(card.Slot);
    FillParent(card);
    TransformExtensions::Reset(card);
    // Named before it is activated: the card reads its identity from its name.
    card.SetName(cardRef);
    card.Stack = this;
    card.SetActive(true);
    BeforeCardAdded(card);
    // Appending keeps the order of the room value, which Serialize relies on to write the same
    // order back.
    Cards.push_back(&card);
}

}  // namespace cardroom
