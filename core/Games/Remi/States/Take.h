#pragma once

#include <vector>

#include "Games/Remi/States/StateImpl.h"
#include "Games/Strong/RemiPlayer.h"

namespace cardroom {
class Clickable;
class Draggable;
class Droppable;
}  // namespace cardroom

namespace cardroom::Remi {

// The turn of one seat: it takes the top card of the deck or of the board, but not a card the seat before
// put back onto the board while the deck has one (the board is closed for that turn). This device's human
// chooses through the card affordances under the turn timer; a computer player is played by the master
// client, at once. When nothing can be taken (neither stack has a card, or the deck is empty and every seat
// in a row has put the board's card back) the game cannot go on: every device writes its end.
class Take : public StateImpl {
public:
    explicit Take(Game& game);
    ~Take() override;
    FrameTask Handle() override;

    // Writes the choice of the card: Took with its reference.
    void TakeCard(Card& card);
    // Writes the move: with the compare-and-set for a computer player, without for this device's human.
    void SetProps(PropertyTable props);
    // Stops the timer, takes the affordances and the button away and draws the hand plainly again.
    void ResetInteraction();

    // The top card of the deck and the top card of the board, in this order, those that exist and may be
    // taken.
    std::vector<Card*> Offer() const;
    // Whether the board's card was just put back and the deck has a card to take instead.
    bool BoardClosed() const;
    // The computer's card: the first of the deck list, or the top of the board when the deck is empty.
    Card* BotChoice() const;
    // The strong player's card: the top of the stack it chose when that is offered, else the computer's.
    Card* StrongChoice(const Strong::RemiMove& move) const;
    // The card a timeout or the button takes: the top of the deck, or the top of the board when the deck is
    // empty.
    Card* DefaultChoice() const;

    bool HasPlayed() const { return _hasPlayed; }
    // The cards offered to this device's human, while he chooses.
    const std::vector<Card*>& Offered() const { return _offered; }
    Droppable* Drop() const { return _drop; }

private:
    void AttachInteraction();
    // The drop target's acceptance: only an offered card is taken.
    bool Accept(Card& card);
    // Hands the card to the drop target's acceptance, as a drop of it would.
    void Choose(Card* card);
    // Whether the game cannot go on.
    bool NothingToTake() const;

    bool _hasPlayed = false;
    std::vector<Card*> _offered;
    // The hand cards dimmed while the human chooses what to take.
    std::vector<Card*> _greyed;
    // The affordances belong to the objects they are attached to; these name them for the clean-up.
    Droppable* _drop = nullptr;
    std::vector<Draggable*> _drags;
    std::vector<Clickable*> _clicks;
};

}  // namespace cardroom::Remi
