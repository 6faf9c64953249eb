#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/PropertyTable.h"
#include "Platform/Scene.h"

namespace cardroom {

class AudioSource;
class Card;
class Text;

// Raised when a stack's room value cannot be laid out: a text that is not a card reference, a card twice,
// or more cards than the stack has slots. The stack is left empty.
class BadStackValue : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A place on the table that holds cards (the draw pile, the table centre, a hand, a team pile): an ordered
// list of cards plus the layout slots the card objects sit in. The game states change the Cards lists and
// write the stacks to the room; the card moves only carry card objects between slots.
//
// A stack is made inactive. Activating it builds its cards from the room value under its own name (the
// references of its cards in stack order, first card first); deactivating it destroys them.
class CardStack : public SceneObject {
public:
    explicit CardStack(std::string name = {});
    ~CardStack() override;

    // Cards in this stack show their face (true) or their back (false).
    bool AreCardsShown = false;
    // Where the cards go when the stack has no slots; the stack itself when neither is given.
    SceneObject* Root = nullptr;
    // The layout positions, in layout order.
    std::vector<SceneObject*> Slots;
    // A caption next to the stack (a team's score ...), cleared when the stack is deactivated.
    cardroom::Text* Text = nullptr;
    // Played when a card starts to fly into this stack.
    AudioSource* AudioClip = nullptr;
    // The stack's cards in stack order (index 0 first).
    std::vector<Card*> Cards;

    // The place for the next card that enters: Root when there are no slots, else the first free slot.
    // Raises std::logic_error when every slot is taken.
    virtual SceneObject* ReserveSlot();
    // Gives back the place of a card that leaves.
    virtual void ReleaseSlot(SceneObject* slot);
    // Called before a card enters the stack: the card turns to this stack's side.
    virtual void BeforeCardAdded(Card& card);

    bool IsSlotFree(const SceneObject* slot) const;

    // The references of the cards in stack order: the stack's value in the room.
    StringArray Serialize() const;
    // Sets props[Name()] = Serialize().
    void AddTo(PropertyTable& props) const;
    // Destroys the cards and builds them anew from the value under the stack's name in `room`; without
    // that key (or with a value that is no string array) the stack is empty. Raises BadStackValue, before
    // making any card, for a value it cannot lay out.
    void Rebuild(const PropertyTable& room);
    // Destroys every card and frees every slot.
    void Clear();

protected:
    // Rebuild from the room's properties as this device has them.
    void OnActivated() override;
    void OnDeactivated() override;
    // Marks every slot free (a derived stack also takes back the slots it made).
    virtual void FreeAllSlots();

private:
    void CheckValue(const StringArray& refs) const;
    void AddCard(const std::string& cardRef);

    std::map<const SceneObject*, bool> _slotAvailability;
};

}  // namespace cardroom
