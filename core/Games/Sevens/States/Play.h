#pragma once

#include <vector>

#include "Cards/CardRank.h"
#include "Games/Sevens/States/StateImpl.h"

namespace cardroom {
class Clickable;
class Draggable;
class Droppable;
}  // namespace cardroom

namespace cardroom::Sevens {

// The turn of one seat in a round: it plays any hand card onto the board. This device's human plays through
// the card affordances under the turn timer; a computer player is played by the master client.
class Play : public StateImpl {
public:
    explicit Play(Game& game);
    ~Play() override;
    FrameTask Handle() override;

    // Writes the move {"state": Played, "card": the card}.
    void PerformPlay(const Card& card);
    // Writes a move: with the compare-and-set for a computer player, without for this device's human.
    void SetProps(PropertyTable props);

    // The computer leader's opening card; none when only Sevens (or no cards) are left.
    static Card* GetBotStartingCard(const std::vector<Card*>& cards);
    // The first Ten or Ace, or none.
    static Card* GetBotValuableCard(const std::vector<Card*>& cards);
    // The first card of the round's rank, else the first Seven, else none.
    static Card* GetBotCardForWin(const std::vector<Card*>& cards, CardRank firstBoardCardRank);

    bool HasPlayed = false;

protected:
    // The human's wait for his own move; it also ends when another device has moved for the seat (his seat
    // given to a computer player), so that a late move is never written over the room's newer state.
    bool HumanTurnOver() const { return HasPlayed || Ctx.HasQueuedStates(); }
    // Attaches a drag and a click to the card; the click plays it as a drop on the board would.
    void AttachCardAffordances(Card& card);
    // Takes every affordance of this turn away again.
    void RemoveAffordances();

    Droppable* _drop = nullptr;
    std::vector<Draggable*> _drags;
    std::vector<Clickable*> _clicks;

private:
    void MakeBotMove();
    void AttachInteraction();
};

}  // namespace cardroom::Sevens
