#pragma once

#include "Games/Narrator.h"

namespace cardroom::Sevens {

// Sevens' deals before each round, the cards played, a leader giving up and who took each round.
class Narrator : public cardroom::Narrator {
public:
    // The last-move view shows the last round taken.
    bool IsHeadline(const TableEvent& event) const override {
        return event.What == TableEvent::Kind::TookRound;
    }

protected:
    void Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
              std::vector<TableEvent>& out) const override;
};

}  // namespace cardroom::Sevens
