#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Games/Remi/Rules.h"
#include "Games/Remi/States/StateImpl.h"
#include "Games/Strong/RemiPlayer.h"

namespace cardroom {
class Clickable;
class Draggable;
class Droppable;
}  // namespace cardroom

namespace cardroom::Remi {

// The melding phase of the player on turn, one move at a time: he lays melds down (LaidDown), lays cards off
// onto the table's melds (LaidOff), each of which leads back here, or discards a card onto the board
// (Played), which ends his turn. A computer player is played by the master client, at once; this device's
// human chooses through the card affordances and the two buttons under the turn timer, which discards for
// him when the time runs out.
class Play : public StateImpl {
public:
    explicit Play(Game& game);
    ~Play() override;
    FrameTask Handle() override;

    // The moves of the player on turn. Each is checked first; a refused one writes nothing and says why.
    std::optional<Refusal> LayDown(const std::vector<std::vector<Card*>>& melds);
    std::optional<Refusal> LayOff(Card& card, std::size_t meld);
    std::optional<Refusal> Discard(Card& card);

    // The computer player's next move: a first lay-down as soon as its melds are worth the opening, then
    // every meld it holds, then its lay-offs one by one, then its discard (the card taken from the board goes
    // back when it found no use).
    struct Move {
        State Kind = State::Played;
        std::vector<std::vector<Card*>> Melds;  // LaidDown
        Card* Which = nullptr;                  // LaidOff, Played
        std::size_t Meld = 0;                   // LaidOff
    };
    Move BotMove() const;
    // Makes the strong player's move when the rules allow it; false (nothing written) when they do not.
    bool MakeStrongMove(const Strong::RemiMove& move);
    // What the time running out discards: the card just taken while it is in the hand, else the hand's last.
    Card* DefaultDiscard() const;

    // This device's human. A click on a hand card chooses it or lets it go (a card of a meld put aside lets
    // the whole meld go); the lay-down button lays the chosen cards down as a meld, or, before the opening,
    // puts them aside until the melds put aside are worth the opening and then lays them all down; the
    // discard button discards the one chosen card. A hand card dropped on the board is discarded, dropped on
    // a meld laid off onto it.
    void Toggle(Card& card);
    void PressLayDown();
    void PressDiscard();
    const std::vector<Card*>& Chosen() const { return _chosen; }
    const std::vector<std::vector<Card*>>& PutAside() const { return _aside; }
    // The opening's running sum: the melds put aside, and the chosen cards when they make a meld.
    int OpeningSum() const;
    std::optional<Refusal> LastRefusal() const { return _refusal; }
    bool HasPlayed() const { return _hasPlayed; }

private:
    void MakeBotMove();
    void AttachInteraction();
    void ResetInteraction();
    // Says why a move is refused, in the alert dialog when the table has one.
    void Refuse(Refusal why);
    // Tints the chosen cards and those put aside, and shows the opening's sum.
    void ShowChoice();
    void Write(PropertyTable props);
    std::vector<CardId> Ids(const std::vector<Card*>& cards) const;

    bool _hasPlayed = false;
    std::vector<Card*> _chosen;
    std::vector<std::vector<Card*>> _aside;
    std::optional<Refusal> _refusal;
    // The affordances belong to the objects they are attached to; these name them for the clean-up.
    std::vector<Droppable*> _drops;
    std::vector<Draggable*> _drags;
    std::vector<Clickable*> _clicks;
};

}  // namespace cardroom::Remi
