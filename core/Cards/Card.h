#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Cards/CardId.h"
#include "Platform/Elements.h"

namespace cardroom {

class CardStack;

// One card object on the table, drawn as its picture: the face or the back, tinted. Its identity lives only
// in its name, the card reference: on activation the card reads Suit and Rank back from it.
// A name that is not a card reference raises BadCardReference when the card is activated.
class Card : public Image {
public:
    // A copy of the card template: inactive and unnamed until a stack names and activates it. Every card
    // carries a CanvasGroup, so that a drag can let pointer hits pass through it.
    Card();
    // A card with its identity, active.
    explicit Card(std::string cardRef);
    ~Card() override;

    static std::string Serialize(CardSuit suit, CardRank rank) {
        return CardReference::Serialize(suit, rank);
    }
    // The picture names a card shows: its face ("card-3-12") and the back every card shares.
    static std::string FaceName(CardSuit suit, CardRank rank) { return "card-" + Serialize(suit, rank); }
    static constexpr std::string_view BackName = "card-back";

    // Seconds a card of the current device flies to its new stack; the room sets it from its speed.
    static double FlightTime();
    static void SetFlightTime(double seconds);

    CardSuit Suit() const { return _id.Suit; }
    CardRank Rank() const { return _id.Rank; }
    CardId Id() const { return _id; }
    // The element of the face pictures this card shows.
    int FaceIndex() const { return CardReference::FaceIndex(_id.Suit, _id.Rank); }

    // The stack that holds the card now; set when a move starts.
    CardStack* Stack = nullptr;
    // The place the card holds in Stack, set with it. Kept apart from the card's parent, which is the
    // canvas while the card flies or is dragged.
    SceneObject* Slot = nullptr;

    // True shows the face, false the back.
    void SetIsShown(bool shown);
    bool IsShown() const { return _shown; }
    // Whether a move is flying the card now (it is under the top-level canvas until it lands).
    bool InFlight() const { return _inFlight; }

    // The card's place changes to the next slot of newStack: a flight of FlightTime().
    FrameTask MoveTo(CardStack& newStack);
    // The same move at once, without a sound: the card is in its new slot when the task's first step ends.
    FrameTask InstantMove(CardStack& newStack);
    // The move with a given duration. It changes no Cards list: the caller moves the card between the lists.
    FrameTask _moveTo(CardStack& newStack, double duration);
    // The flight itself: position, rotation and scale interpolated from where the card is to the target's
    // place, ending exactly there after `duration` seconds.
    FrameTask MoveRoutine(SceneObject& target, double duration);

protected:
    void OnActivated() override;

private:
    void ShowPicture();

    CardId _id;
    std::string _back;
    std::string _face;
    bool _shown = false;
    bool _inFlight = false;
    // Moves run in their caller's task; they hold this to stop when the card is destroyed under them.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace cardroom
