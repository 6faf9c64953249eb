#pragma once

#include <vector>

#include "Games/Sevens/States/Play.h"

namespace cardroom::Sevens {

// The leader's decision when play comes back to him and the other team holds the round: he continues with
// a continuing card (a Seven or the round's rank) or gives the round up. A human leader sees only his
// continuing cards offered (the others grey) and the surrender button; letting the time run out gives the
// round up. A leader without a continuing card gives it up without input.
class PlayOrSurrend : public Play {
public:
    explicit PlayOrSurrend(Game& game);
    ~PlayOrSurrend() override;
    FrameTask Handle() override;

    // Writes {"state": Surrended}.
    void Surrend();
    // Stops the timer, takes the affordances away, tints the grey cards white again and hides the surrender
    // button with its listeners.
    void ResetPlayOrSurrend();

private:
    void AttachInteraction();
    void MakeBotDecision();
    bool CanContinue() const;

    std::vector<Card*> _acceptableCards;
    std::vector<Card*> _unacceptableCards;
};

}  // namespace cardroom::Sevens
