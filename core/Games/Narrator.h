#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Games/TableEvent.h"
#include "Platform/PropertyTable.h"

namespace cardroom {

// Reads a room's property changes, in the order the room applied them, back into what happened at the table.
// Every game writes each move as a state carrying its parameters, and every device then writes the state's
// outcome (the stacks) with the next state; so the change that leaves a state tells what the state did,
// compared with the room as it was. It only reads: it decides nothing and writes nothing.
class Narrator {
public:
    virtual ~Narrator() = default;

    // The room's properties when the story begins: a trace's first line, or the room as a late joiner finds
    // it.
    void Begin(const PropertyTable& room);
    // One applied change of the room's properties; what it tells, in order.
    std::vector<TableEvent> Apply(const PropertyTable& changed);

    const PropertyTable& Room() const { return _room; }
    // The seats the room has keys for ("player{n}-ID").
    std::int32_t Seats() const;
    // The seat's name as the room holds it, or empty.
    std::string Name(std::int32_t seat) const;
    bool IsComputer(std::int32_t seat) const;
    // Whether the event is what the table's small last-move view shows of this game.
    virtual bool IsHeadline(const TableEvent& event) const { return event.IsMove(); }

protected:
    // The write that leaves state `left` (with the room `before` it and `after` it): what that state did.
    virtual void Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
                      std::vector<TableEvent>& out) const = 0;

    // The cards of a stack key; anything that is not a card reference is left out.
    static std::vector<CardId> Cards(const PropertyTable& room, std::string_view key);
    // The cards of `key` after that it did not hold before.
    static std::vector<CardId> Added(const PropertyTable& before, const PropertyTable& after,
                                     std::string_view key);
    static std::vector<CardId> CardList(const std::vector<std::string>& references);
    static std::int32_t Current(const PropertyTable& room);
    // The event of a seat's move, the seat on turn before the write.
    static TableEvent Move(TableEvent::Kind what, const PropertyTable& before);
    // A Dealt event for every seat whose hand grew, then a Turned event for new cards on "Board".
    void TellDeal(const PropertyTable& before, const PropertyTable& after,
                  std::vector<TableEvent>& out) const;

private:
    void TellScore(const PropertyTable& before, const PropertyTable& changed,
                   std::vector<TableEvent>& out) const;

    PropertyTable _room;
    std::int32_t _games = 0;
};

}  // namespace cardroom
