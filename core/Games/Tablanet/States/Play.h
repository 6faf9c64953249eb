#pragma once

#include <vector>

#include "Games/Tablanet/States/StateImpl.h"

namespace cardroom {
class Clickable;
class Draggable;
class Droppable;
}  // namespace cardroom

namespace cardroom::Strong {
struct TablanetMove;
}

namespace cardroom::Tablanet {

// The turn of one seat: it gives a hand card to the board or takes board cards with it. This device's human
// plays through the card affordances under the turn timer; a computer player is played by the master client.
class Play : public StateImpl {
public:
    explicit Play(Game& game);
    ~Play() override;
    FrameTask Handle() override;

    // The human proposes to play the card (a drop on the board or a click): a give with nothing selected,
    // else a take if the rule accepts the selection. True when a move was written.
    bool OnHandCardSelected(Card& dropCard);
    // Selects or deselects a board card.
    void OnBoardCardSelected(Card& card);
    // Marks the board cards the hand card can capture while the player holds it (picked up, or chosen with
    // the keyboard); none clears the marks.
    void ShowCaptures(const Card* handCard);
    const std::vector<Card*>& CapturableBoardCards() const { return _capturable; }
    void Give(Card& handCard);
    void Take(Card& handCard, const std::vector<Card*>& boardCards);
    // Writes the move: with the compare-and-set for a computer player, without for this device's human.
    void SetProps(PropertyTable props);
    // Stops the timer and takes the affordances away.
    void ResetInteraction();

    // The computer's give: the smallest card, sparing the Two of Clubs and the Ten of Diamonds.
    static Card* GetBotGiveMove(const std::vector<Card*>& handCards);
    // The computer's best capture, or none and none.
    static void GetBotTakeMove(const std::vector<Card*>& handCards, const std::vector<Card*>& boardCards,
                               Card*& setDropCard, std::vector<Card*>& setTakeCards);

    bool HasPlayed() const { return _hasPlayed; }
    const std::vector<Card*>& SelectedBoardCards() const { return _selectedBoardCards; }

private:
    void MakeBotMove();
    void MakeStrongMove(const Strong::TablanetMove& move);
    void AttachInteraction();
    void OnTimeout();
    bool IsSelected(const Card& card) const;

    bool _hasPlayed = false;
    std::vector<Card*> _selectedBoardCards;  // in selection order
    std::vector<Card*> _capturable;
    // The affordances belong to the objects they are attached to; these name them for the clean-up.
    Droppable* _drop = nullptr;
    std::vector<Draggable*> _drags;
    std::vector<Clickable*> _clicks;
    std::vector<Clickable*> _boardClicks;
};

}  // namespace cardroom::Tablanet
