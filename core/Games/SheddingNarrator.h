#pragma once

#include "Games/Narrator.h"

namespace cardroom::Shedding {

// The values of the states a shedding game's moves travel in, and the key of its named suit.
struct NarratedStates {
    std::int32_t Shuffle = 1;
    std::int32_t Dropped = 3;
    std::int32_t DroppedWild = 4;
    std::int32_t Passed = 5;
    std::int32_t Taken = 6;
    // A draw of a penalty, or -1 for a game without one.
    std::int32_t Penalty = -1;
    const char* ChosenSuit = "";
};

// A shedding game's deal and turned card, the cards played (a wild one with the suit named), the draws and
// the passes.
class Narrator : public cardroom::Narrator {
public:
    explicit Narrator(NarratedStates states) : _states(states) {}

    // The last-move view shows the card on top of the board, and the suit a wild one named.
    bool IsHeadline(const TableEvent& event) const override {
        return event.What == TableEvent::Kind::Played || event.What == TableEvent::Kind::PlayedWild;
    }

protected:
    void Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
              std::vector<TableEvent>& out) const override;

private:
    NarratedStates _states;
};

}  // namespace cardroom::Shedding
