#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/LocalProfile.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/GameName.h"
#include "RoomService/RoomServiceListener.h"
#include "TableDevices.h"
#include "UI/SharedDialogs.h"
#include "UI/TeamDialog.h"

namespace cardroom::test {

// Every change of the room a device received, in order, with a count of each state's changes (tests wait on
// them every frame of long runs).
class StateRecorder : public RoomServiceListener {
public:
    void OnRoomPropertiesChanged(const PropertyTable& changed) override {
        Changes.push_back(changed);
        if (auto state = changed.GetInt("state")) ++_counts[*state];
    }
    // The changes that carry the state, in order.
    template <class State>
    std::vector<PropertyTable> States(State state) const {
        std::vector<PropertyTable> found;
        for (const auto& c : Changes)
            if (c.GetInt("state") == static_cast<int>(state)) found.push_back(c);
        return found;
    }
    template <class State>
    int Count(State state) const {
        auto it = _counts.find(static_cast<int>(state));
        return it == _counts.end() ? 0 : it->second;
    }
    // The state values of the changes, in order.
    std::vector<int> StateValues() const {
        std::vector<int> values;
        for (const auto& c : Changes)
            if (auto state = c.GetInt("state")) values.push_back(*state);
        return values;
    }
    std::vector<PropertyTable> Changes;

private:
    std::map<int, int> _counts;
};

// Devices with a room screen and one game around one in-process room service. Device 0 creates the room
// "table" (it is the master client) and the others join it; seats given as bots are taken from the start.
template <class TGame>
class GameTable : public TableDevices {
public:
    struct Screen {
        Rum* rum = nullptr;
        std::unique_ptr<TGame> game;
        std::unique_ptr<StateRecorder> recorder;
    };

    explicit GameTable(GameName name) : _name(name) {}

    // The room's creation properties: the game's initial keys, then `overrides`, with the bot seats taken.
    PropertyTable RoomProps(PropertyTable props, std::int32_t seats, const std::vector<int>& botSeats = {},
                            const PropertyTable& overrides = {}, std::int32_t speed = 0) const {
        return RoomProps(_name, std::move(props), seats, botSeats, overrides, speed);
    }
    static PropertyTable RoomProps(GameName name, PropertyTable props, std::int32_t seats,
                                   const std::vector<int>& botSeats = {}, const PropertyTable& overrides = {},
                                   std::int32_t speed = 0) {
        props.Set("game", static_cast<std::int32_t>(name));
        props.Set("speed", speed);
        for (int seat = 0; seat < seats; ++seat) props.Set(Player::PropId(seat), PropertyValue{});
        for (int seat : botSeats) props.Merge(Player::GetBotProps(seat));
        props.Merge(overrides);
        return props;
    }

    TableDevice& AddScreen(TableDevice& device) {
        device.With([&] {
            LocalProfile::Current().Name = "name of " + device.context.Name();
            SharedDialogs::RegisterDefaultTemplates();
            Screen& screen = screens.emplace_back();
            screen.rum = Rum::Instance();
            screen.game = std::make_unique<TGame>();
            screen.game->SetAgreementCheck(true);
            screen.recorder = std::make_unique<StateRecorder>();
            RoomService::Instance().AddListener(screen.recorder.get());
            screen.rum->RegisterGame(_name, screen.game.get());
        });
        return device;
    }

    TGame& GameOf(std::size_t device) { return *screens[device].game; }
    StateRecorder& RecorderOf(std::size_t device) { return *screens[device].recorder; }
    const PropertyTable& RoomOf(std::size_t device) { return devices[device].Room().RoomProperties(); }

    // Enters the room; a joiner of a four-seat room picks a team with a free seat, the second one first.
    void Enter(std::size_t device) {
        devices[device].With([&] { screens[device].rum->SetActive(true); });
        TeamDialog* dialog = devices[device].With([] { return TeamDialog::Instance(); });
        RunUntil([&] { return Me(device) || dialog->ActiveSelf(); }, 5);
        if (Me(device)) return;
        const PropertyTable& room = RoomOf(device);
        const bool secondFree = IsNull(room.Get(Player::PropId(1))) || IsNull(room.Get(Player::PropId(3)));
        devices[device].With(
            [&] { (secondFree ? dialog->SecondTeamButton : dialog->FirstTeamButton).Click(); });
        RunUntil([&] { return Me(device) != nullptr; }, 5);
    }
    // Device 0 creates the room with `props` and every device enters it; runs until every game runs.
    void Open(std::int32_t seats, PropertyTable props) {
        CreateRoom(devices[0], "table", seats, std::move(props));
        Enter(0);
        for (std::size_t i = 1; i < devices.size(); ++i) {
            JoinRoom(devices[i], "table");
            Enter(i);
        }
        RunUntil(
            [&] {
                for (auto& screen : screens)
                    if (!screen.game->ActiveSelf()) return false;
                return true;
            },
            10);
    }

    // The states the device's game has run so far.
    std::int64_t StatesRun(std::size_t device) { return GameOf(device).StatesRun(); }
    Player* Me(std::size_t device) {
        return devices[device].With([] { return Rum::Me(); });
    }

    ~GameTable() {
        for (std::size_t i = 0; i < screens.size(); ++i)
            devices[i].With([&] {
                RoomService::Instance().RemoveListener(screens[i].recorder.get());
                if (screens[i].rum) screens[i].rum->SetActive(false);
                screens[i].game.reset();
            });
    }

    std::deque<Screen> screens;

private:
    GameName _name;
};

}  // namespace cardroom::test
