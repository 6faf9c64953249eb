#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Catalogue/GameCatalogue.h"
#include "Core/Lobby.h"
#include "Core/Screens.h"
#include "Platform/Elements.h"
#include "Platform/Input.h"
#include "RoomService/LocalRoomServer.h"
#include "RoomService/RoomErrorCode.h"
#include "RoomService/RoomService.h"
#include "TestDevice.h"
#include "UI/SharedDialogs.h"

namespace cardroom::test {

// A connector to an in-process room service whose open connection the test can cut, as a lost network
// does, and whose new connections it can refuse, as an unreachable service does.
class CuttableConnector final : public RoomConnector {
public:
    explicit CuttableConnector(std::shared_ptr<RoomConnector> inner) : _inner(std::move(inner)) {}

    std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) override {
        ++opened;
        auto line = std::make_shared<Line>();
        line->inbox = inbox;
        if (refuse)
            Lost(*line);
        else
            line->inner = _inner->Open(std::move(inbox));
        _last = line;
        return std::make_unique<Transport>(line);
    }

    // The service sees the member drop; the device hears that its connection is gone.
    void Cut() {
        if (auto line = _last.lock(); line && line->inner) Lost(*line);
    }

    bool refuse = false;
    int opened = 0;

private:
    struct Line {
        std::unique_ptr<RoomTransport> inner;
        std::shared_ptr<RoomInbox> inbox;
    };
    class Transport final : public RoomTransport {
    public:
        explicit Transport(std::shared_ptr<Line> line) : _line(std::move(line)) {}
        void Send(ClientMessage message) override {
            if (_line->inner) _line->inner->Send(std::move(message));
        }
        void Close() override {
            if (_line->inner) _line->inner->Close();
            _line->inner.reset();
        }

    private:
        std::shared_ptr<Line> _line;
    };
    static void Lost(Line& line) {
        if (line.inner) line.inner->Close();
        line.inner.reset();
        line.inbox->Push(std::make_shared<const ServerMessage>(
            Disconnected{RoomErrorCode::ConnectionLost, "the network is gone"}));
    }

    std::shared_ptr<RoomConnector> _inner;
    std::weak_ptr<Line> _last;
};

// Another player, connected straight to the service's core: it makes and fills the rooms the lobby finds.
class CorePlayer {
public:
    CorePlayer(LocalRoomServer& server, const std::string& id) : _server(server) {
        _id = *server.WithCore([this](RoomServiceCore& core) {
            return core.Open([this](const ServerMessagePtr& m) { received.push_back(m); });
        });
        Send(ConnectRequest{std::string(Lobby::AppVersion), id, ""});
    }
    ~CorePlayer() {
        _server.WithCore([this](RoomServiceCore& core) { core.Close(_id); });
    }
    CorePlayer(const CorePlayer&) = delete;
    CorePlayer& operator=(const CorePlayer&) = delete;

    void Send(ClientMessage message) {
        _server.WithCore([&](RoomServiceCore& core) { core.Receive(_id, std::move(message)); });
    }
    void Create(const std::string& room, RoomOptions options) {
        Send(CreateRoomRequest{room, std::move(options)});
    }
    void Join(const std::string& room) { Send(JoinRoomRequest{room}); }

    std::vector<ServerMessagePtr> received;

private:
    LocalRoomServer& _server;
    ConnectionId _id = 0;
};

// Options of a room as the lobby of another device would make it: the seat flags, game and speed visible.
inline RoomOptions LobbyRoom(GameName game, std::int32_t speed, std::int32_t seats, bool visible = true) {
    RoomOptions options;
    options.maxPlayers = seats;
    options.isVisible = visible;
    options.initialProperties = {{Lobby::PropGame, static_cast<int>(game)}, {Lobby::PropSpeed, speed}};
    for (int seat = 0; seat < seats; ++seat)
        options.lobbyProperties.push_back("player" + std::to_string(seat) + "-Country");
    options.lobbyProperties.push_back(Lobby::PropGame);
    options.lobbyProperties.push_back(Lobby::PropSpeed);
    return options;
}

// One device with its lobby screen offering every game of the catalogue (and its canvas) and an empty room
// screen, online through a cuttable connection to the test's in-process room service, on a simulated clock.
struct LobbyScene : TestDevice {
    static constexpr double Frame = 1.0 / 60;

    // `stored` runs on the device before the lobby is made: what an earlier run left in the preferences.
    explicit LobbyScene(LocalRoomServer& server, std::int32_t seed = 1,
                        const std::function<void()>& stored = {})
        : TestDevice("lobby", seed),
          connector(std::make_shared<CuttableConnector>(server.ConnectorFor(&context.GetClock()))) {
        context.Log().ToStderr(false);
        if (stored) stored();
        SharedDialogs::RegisterDefaultTemplates();
        RoomService::Of(context).SetConnector(connector);
        lobby = std::make_unique<Lobby>();
        for (const GameEntry& entry : GameCatalogue)
            lobby->AddGame(entry.Game, GameKey(entry), entry.InitialProperties);
        canvas.SetParent(lobby.get());
        Screens* screens = Screens::Instance();
        screens->SetLobbyScreen(lobby.get());
        screens->SetRoomScreen(&room);
        screens->Start();
    }

    RoomService& Service() { return RoomService::Of(context); }
    void Run(double seconds) { context.RunFor(seconds, Frame); }
    // Frames until the service is in its lobby (at most 5 s).
    void RunUntilInLobby() {
        for (int i = 0; i < 300 && Service().CurrentState() != RoomService::State::InLobby; ++i)
            context.Advance(Frame);
    }
    // One frame with the back key down in it.
    void PressBack() {
        Input::Press(Key::Escape);
        context.Advance(Frame);
    }
    bool InRoomScreen() { return Screens::Instance()->CurrentScreen() == &room; }

    std::shared_ptr<CuttableConnector> connector;
    SceneObject room{"Rum"};
    std::unique_ptr<Lobby> lobby;
    Canvas canvas{"LobbyCanvas"};
};

}  // namespace cardroom::test
