#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/DeviceContext.h"
#include "RoomService/LocalRoomServer.h"
#include "RoomService/RoomService.h"

namespace cardroom::test {

// One device of a table test: its own context on a simulated clock, connected to the test's in-process room
// service under its name.
struct TableDevice {
    TableDevice(const std::string& name, std::int32_t seed)
        : context(DeviceContext::Options{name, nullptr, nullptr, seed}) {
        context.Log().ToStderr(false);
    }

    // Runs `work` with this device current.
    template <class Work>
    decltype(auto) With(Work&& work) {
        DeviceScope scope(context);
        return work();
    }
    RoomService& Room() { return RoomService::Of(context); }
    double Now() { return context.GetClock().Now(); }

    DeviceContext context;
};

// Several devices in one process around one in-process room service, advanced frame by frame together.
class TableDevices {
public:
    static constexpr double Frame = 1.0 / 60;

    TableDevices() = default;
    // Around a service with options of its own (its limits).
    explicit TableDevices(LocalRoomServer::Options options) : server(std::move(options)) {}

    // A device connected to the service (online), or a device in offline mode.
    TableDevice& Add(const std::string& name, DeliveryDelay delay = {}) {
        TableDevice& device = devices.emplace_back(name, static_cast<std::int32_t>(devices.size()) + 1);
        server.Attach(device.context, delay);
        device.Room().SetLocalPlayerName(name);
        device.Room().Connect("2");
        RunUntil([&] { return device.Room().CurrentState() == RoomService::State::InLobby; }, 5);
        return device;
    }
    // A device in offline mode, in the lobby; its generator is seeded with `seed`, or with its place.
    TableDevice& AddOffline(const std::string& name, std::int32_t seed = 0) {
        TableDevice& device =
            devices.emplace_back(name, seed != 0 ? seed : static_cast<std::int32_t>(devices.size()) + 1);
        device.Room().SetLocalPlayerName(name);
        device.Room().SetOfflineMode(true);
        RunUntil([&] { return device.Room().CurrentState() == RoomService::State::InLobby; }, 5);
        return device;
    }

    // Every device runs one frame of `frame` seconds, in the order they were added.
    void Step(double frame = Frame) {
        for (auto& device : devices) device.context.Advance(frame);
    }
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / Frame + 0.5);
        for (int i = 0; i < frames; ++i) Step();
    }
    // Runs frames until the condition holds (true) or the time is up (false).
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60) {
        const int frames = static_cast<int>(seconds / Frame + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    void CreateRoom(TableDevice& device, const std::string& name, std::int32_t seats, PropertyTable props,
                    bool visible = true) {
        RoomOptions options;
        options.maxPlayers = seats;
        options.isVisible = visible;
        options.initialProperties = std::move(props);
        device.Room().CreateRoom(name, std::move(options));
        RunUntil([&] { return device.Room().InRoom(); }, 5);
    }
    void JoinRoom(TableDevice& device, const std::string& name) {
        device.Room().JoinRoom(name);
        RunUntil([&] { return device.Room().InRoom(); }, 5);
    }

    LocalRoomServer server;
    std::deque<TableDevice> devices;
};

}  // namespace cardroom::test
