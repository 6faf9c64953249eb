#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameTable.h"
#include "Games/Remi/Game.h"
#include "Games/Remi/Props.h"

namespace cardroom::test {

// Devices with a room screen and Remi around one in-process room service; the devices take the seats that
// are not given to computer players in the order they enter.
class RemiTable : public GameTable<Remi::Game> {
public:
    RemiTable() : GameTable(GameName::Rem) {}

    // The room's creation properties: Remi's initial keys, then `overrides`, with the bot seats taken.
    PropertyTable RemiProps(std::int32_t seats, const std::vector<int>& botSeats = {},
                            const PropertyTable& overrides = {}, std::int32_t speed = 0) const {
        return RoomProps(Remi::Props::Get(), seats, botSeats, overrides, speed);
    }

    // A crafted table in `state` with `current` on turn: the named stacks, and every card that none of them
    // names in the stack `rest`, in deck order.
    static PropertyTable Position(Remi::State state, int current, std::map<std::string, StringArray> stacks,
                                  const std::string& rest) {
        std::set<std::string> named;
        for (const auto& [name, cards] : stacks) named.insert(cards.begin(), cards.end());
        for (const auto& ref : Remi::Props::GetSerializedDeck())
            if (!named.count(ref)) stacks[rest].push_back(ref);
        PropertyTable props{{"state", static_cast<int>(state)}, {"current", current}};
        for (const auto& [name, cards] : stacks) props.Set(name, cards);
        return props;
    }

    // Opens the room (GameTable::Open); true when every device's game runs.
    bool Start(std::int32_t seats, PropertyTable props) {
        Open(seats, std::move(props));
        for (auto& screen : screens)
            if (!screen.game->ActiveSelf()) return false;
        return true;
    }

    StringArray StackOf(std::size_t device, const std::string& name) {
        return RoomOf(device).GetStringArray(name).value_or(StringArray{});
    }
};

}  // namespace cardroom::test
