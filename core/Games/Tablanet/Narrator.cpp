/*
 * Turns a change of the room's properties into table events, chosen by the state that was left.
 * The played and captured cards are read from the properties before the change, and the board
 * after it tells whether a capture swept the table. Leaving Start or Play adds nothing.
 */
#include "Games/Tablanet/Narrator.h"

#include "Games/Tablanet/Props.h"
#include "Games/Tablanet/State.h"

namespace cardroom::Tablanet {

void Narrator::Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
                    std::vector<TableEvent>& out) const {
    using Kind = TableEvent::Kind;
    // Read once for both moves; when no card comes out of it, neither Given nor Taken adds an
    // event.
    const std::vector<CardId> played = CardList({before.GetString(Props::PropHandCard).value_or("")});
    switch (static_cast<State>(left)) {
        case State::Shuffle:
        case State::Deal:
            TellDeal(before, after, out);
            break;
        case State::Given:
            if (played.empty()) break;
            out.push_back(Move(Kind::Gave, before));
            out.back().Cards = played;
            break;
        case State::Taken: {
            if (played.empty()) break;
            TableEvent capture = Move(Kind::Captured, before);
            capture.Cards = played;
            capture.Taken = Cards(before, Props::PropBoardCards);
            // An empty board alone is not enough: at least one card must have been taken.
            capture.Tabla = !capture.Taken.empty() && Cards(after, "Board").empty();
            out.push_back(std::move(capture));
            break;
        }
        case State::End: {
            std::vector<CardId> rest = Cards(before, "Board");
            if (rest.empty()) break;
            out.push_back(
                TableEvent::Of(Kind::Cleared, before.GetInt(Props::PropLast).value_or(0), std::move(rest)));
            break;
        }
        default:
            break;
    }
}

}  // namespace cardroom::Tablanet
