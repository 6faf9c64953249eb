#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/LocalProfile.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "FakeGame.h"
#include "TableDevices.h"

namespace cardroom::test {

// Devices with a room screen and the fake game, around one in-process room service. Device 0 creates the
// room "table" (it is the master client); the others join it.
class FakeTable : public TableDevices {
public:
    using TableDevices::TableDevices;

    struct Screen {
        Rum* rum = nullptr;
        std::unique_ptr<FakeGame> game;
    };

    static PropertyTable RoomProps(std::int32_t seats, std::int32_t speed = 0) {
        PropertyTable props = FakeGame::Props();
        props.Set("game", static_cast<std::int32_t>(GameName::Tbl));
        props.Set("speed", speed);
        for (int seat = 0; seat < seats; ++seat) props.Set(Player::PropId(seat), PropertyValue{});
        return props;
    }

    // A device with its room screen (inactive until the device enters a room).
    TableDevice& AddScreen(TableDevice& device) {
        device.With([&] {
            LocalProfile::Current().Name = "name of " + device.context.Name();
            LocalProfile::Current().Avatar = "fox-2213";
            Screen& screen = screens.emplace_back();
            screen.rum = Rum::Instance();
            screen.game = std::make_unique<FakeGame>();
            screen.rum->RegisterGame(GameName::Tbl, screen.game.get());
        });
        return device;
    }
    Screen& ScreenOf(std::size_t device) { return screens[device]; }
    FakeGame& GameOf(std::size_t device) { return *screens[device].game; }
    Rum& RumOf(std::size_t device) { return *screens[device].rum; }

    // Enters the room: its screen activates and seats the device's player.
    void Enter(std::size_t device) {
        devices[device].With([&] { RumOf(device).SetActive(true); });
    }

    // Device 0 creates a room of `seats` and every device enters it.
    void Open(std::int32_t seats, std::int32_t speed = 0, bool visible = true) {
        CreateRoom(devices[0], "table", seats, RoomProps(seats, speed), visible);
        Enter(0);
        for (std::size_t i = 1; i < devices.size(); ++i) {
            JoinRoom(devices[i], "table");
            Enter(i);
        }
    }

    // Any device's view of a seat.
    Player* SeatOn(std::size_t device, int seat) {
        for (Player* player : devices[device].With([] { return Rum::Players(); }))
            if (player->Seat == seat) return player;
        return nullptr;
    }

    bool GameRunning(std::size_t device) { return GameOf(device).ActiveSelf(); }

    ~FakeTable() {
        for (std::size_t i = 0; i < screens.size(); ++i)
            devices[i].With([&] {
                if (screens[i].rum) screens[i].rum->SetActive(false);
                screens[i].game.reset();
            });
    }

    std::deque<Screen> screens;
};

}  // namespace cardroom::test
