/*
 * Turns the state being left into table events, with the card, the leader and the board read from
 * the properties before the change. States without a case add nothing, and missing data ends a
 * case without an event.
 */
#include "Games/Sevens/Narrator.h"

#include "Games/Sevens/Props.h"
#include "Games/Sevens/Rules.h"
#include "Games/Sevens/State.h"

namespace cardroom::Sevens {

void Narrator::Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
                    std::vector<TableEvent>& out) const {
    using Kind = TableEvent::Kind;
    switch (static_cast<State>(left)) {
        case State::RoundStart:
            TellDeal(before, after, out);
            break;
        case State::Played: {
            std::vector<CardId> card = CardList({before.GetString(Props::PropDropCard).value_or("")});
            // The card list is built before the event is added, so an unreadable reference leaves
            // no half-filled event behind.
            if (card.empty()) break;
            out.push_back(Move(Kind::Played, before));
            out.back().Cards = std::move(card);
            break;
        }
        case State::Surrended:
            out.push_back(Move(Kind::GaveUp, before));
            break;
        case State::RoundEnd: {
            // The round belongs to whoever played its last continuing card, counted from the leader onwards.
            std::vector<CardId> board = Cards(before, "Board");
            const std::int32_t seats = Seats();
            // Without seats the remainder below would divide by zero.
            if (board.empty() || seats == 0) break;
            const auto index = static_cast<std::int32_t>(Rules::RoundWinnerIndex(board));
            const std::int32_t first = before.GetInt(Props::PropFirst).value_or(0);
            // With four seats, leader 2 and index 3, (2 + 3) % 4 names seat 1.
            out.push_back(TableEvent::Of(Kind::TookRound, (first + index) % seats));
            out.back().Taken = std::move(board);
            break;
        }
        default:
            break;
    }
}

}  // namespace cardroom::Sevens
