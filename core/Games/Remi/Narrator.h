#pragma once

#include "Games/Narrator.h"

namespace cardroom::Remi {

// Remi's deal, the card each turn takes (from the deck or the table), lay-downs, lay-offs and discards.
class Narrator : public cardroom::Narrator {
public:
    // The last-move view shows the last meld, lay-off or discard.
    bool IsHeadline(const TableEvent& event) const override {
        return event.IsMove() && event.What != TableEvent::Kind::TookCard;
    }

protected:
    void Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
              std::vector<TableEvent>& out) const override;
};

}  // namespace cardroom::Remi
