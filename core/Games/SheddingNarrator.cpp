/*
 * Turns the step out of one state into a table event. The move's parameters are read from the
 * table before the step, where the state being left had them, and a draw's cards come from
 * comparing both tables.
 */
#include "Games/SheddingNarrator.h"

#include "Games/SheddingProps.h"

namespace cardroom::Shedding {

void Narrator::Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
                    std::vector<TableEvent>& out) const {
    using Kind = TableEvent::Kind;
    if (left == _states.Shuffle) return TellDeal(before, after, out);
    if (left == _states.Passed) return out.push_back(Move(Kind::Passed, before));
    if (left == _states.Taken || left == _states.Penalty) {
        TableEvent draw = Move(Kind::Drew, before);
        // The hand's key is built from the seat, so seat 2 is looked up under "Hand2".
        draw.Cards = Added(before, after, "Hand" + std::to_string(draw.Seat));
        draw.Number = static_cast<std::int32_t>(draw.Cards.size());
        if (draw.Number > 0) out.push_back(std::move(draw));
        return;
    }
    if (left != _states.Dropped && left != _states.DroppedWild) return;
    std::vector<CardId> card = CardList({before.GetString(Props::PropDropCard).value_or("")});
    if (card.empty()) return;
    TableEvent play = Move(left == _states.Dropped ? Kind::Played : Kind::PlayedWild, before);
    play.Cards = std::move(card);
    if (left == _states.DroppedWild) {
        // A missing suit becomes -1 and fails the range check, so the play is still told, just
        // without a suit.
        const std::int32_t suit = before.GetInt(_states.ChosenSuit).value_or(-1);
        if (suit >= 0 && suit <= 3) play.Suit = static_cast<CardSuit>(suit);
    }
    out.push_back(std::move(play));
}

}  // namespace cardroom::Shedding
