#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cards/CardId.h"
#include "Core/LocalProfile.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/Remi/Game.h"
#include "Games/Remi/Props.h"
#include "RoomService/RoomServiceListener.h"
#include "TableDevices.h"

namespace cardroom::test {

// Every change of the room a device received, in order.
class RemiRecorder : public RoomServiceListener {
public:
    void OnRoomPropertiesChanged(const PropertyTable& changed) override { Changes.push_back(changed); }
    // The changes that carry the state, in order.
    std::vector<PropertyTable> States(Remi::State state) const {
        std::vector<PropertyTable> found;
        for (const auto& change : Changes)
            if (change.GetInt("state") == static_cast<int>(state)) found.push_back(change);
        return found;
    }
    std::size_t Count(Remi::State state) const { return States(state).size(); }

    std::vector<PropertyTable> Changes;
};

// Devices with a room screen and Remi around one in-process room service. Device 0 creates the room
// "table" (it is the master client) and the others join it; seats given as bots are taken from the start,
// and the devices take the other seats in the order they enter.
class RemiTable : public TableDevices {
public:
    struct Screen {
        Rum* rum = nullptr;
        std::unique_ptr<Remi::Game> game;
        std::unique_ptr<RemiRecorder> recorder;
    };

    // The room's creation properties: Remi's initial keys, then `overrides`, with the bot seats taken.
    static PropertyTable RoomProps(std::int32_t seats, const std::vector<int>& botSeats = {},
                                   const PropertyTable& overrides = {}, std::int32_t speed = 0) {
        PropertyTable props = Remi::Props::Get();
        props.Set("game", static_cast<std::int32_t>(GameName::Rem));
        props.Set("speed", speed);
        for (int seat = 0; seat < seats; ++seat) props.Set(Player::PropId(seat), PropertyValue{});
        for (int seat : botSeats) props.Merge(Player::GetBotProps(seat));
        props.Merge(overrides);
        return props;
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

    TableDevice& AddScreen(TableDevice& device) {
        device.With([&] {
            LocalProfile::Current().Name = "name of " + device.context.Name();
            Screen& screen = screens.emplace_back();
            screen.rum = Rum::Instance();
            screen.game = std::make_unique<Remi::Game>();
            screen.game->SetAgreementCheck(true);
            screen.recorder = std::make_unique<RemiRecorder>();
            RoomService::Instance().AddListener(screen.recorder.get());
            screen.rum->RegisterGame(GameName::Rem, screen.game.get());
        });
        return device;
    }

    Remi::Game& GameOf(std::size_t device) { return *screens[device].game; }
    RemiRecorder& RecorderOf(std::size_t device) { return *screens[device].recorder; }
    const PropertyTable& RoomOf(std::size_t device) { return devices[device].Room().RoomProperties(); }
    StringArray StackOf(std::size_t device, const std::string& name) {
        return RoomOf(device).GetStringArray(name).value_or(StringArray{});
    }
    Player* Me(std::size_t device) {
        return devices[device].With([] { return Rum::Me(); });
    }

    // Device 0 creates the room with `props` and every device enters it; runs until every game runs.
    bool Open(std::int32_t seats, PropertyTable props) {
        CreateRoom(devices[0], "table", seats, std::move(props));
        Enter(0);
        for (std::size_t i = 1; i < devices.size(); ++i) {
            JoinRoom(devices[i], "table");
            Enter(i);
        }
        return RunUntil(
            [&] {
                for (auto& screen : screens)
                    if (!screen.game->ActiveSelf()) return false;
                return true;
            },
            10);
    }
    void Enter(std::size_t device) {
        devices[device].With([&] { screens[device].rum->SetActive(true); });
        RunUntil([&] { return Me(device) != nullptr; }, 5);
    }

    ~RemiTable() {
        for (std::size_t i = 0; i < screens.size(); ++i)
            devices[i].With([&] {
                RoomService::Instance().RemoveListener(screens[i].recorder.get());
                if (screens[i].rum) screens[i].rum->SetActive(false);
                screens[i].game.reset();
            });
    }

    std::deque<Screen> screens;
};

}  // namespace cardroom::test
