#pragma once

#include <string>
#include <vector>

#include "Games/Narrator.h"
#include "Games/TableEvent.h"
#include "Localization/Translation.h"

namespace cardroom {

// Tells a table's events as lines of text: the replay's transcript and the room's game log share it.
struct TableStory {
    // Who reads the story: a replay shows every card of the deal and the draws; the players at the table see
    // what the table shows them.
    enum class Audience { Everything, Table };

    // "10♥", "Q♠".
    static std::string CardText(CardId card);
    // "3♣ 4♦".
    static std::string CardsText(const std::vector<CardId>& cards);
    // The seat's name as the room holds it, or "Seat 2" for a seat without one.
    static std::string SeatName(const Narrator& room, std::int32_t seat, Language language);
    // The event's line, or empty when the audience does not see it.
    static std::string Line(const TableEvent& event, const Narrator& room, Language language,
                            Audience audience);
};

}  // namespace cardroom
