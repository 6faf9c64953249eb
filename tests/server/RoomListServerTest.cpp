// The room list a lobby member of cardroomd receives: bounded, newest first, filtered when the member names
// a filter, and kept up to date by changes alone, so that a crowded server still reaches a slow link.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RawWebSocket.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::RawWebSocket;
using test::TestServer;
using test::WirePeer;

// A room as the lobby makes one: the game, the speed and a long country name for each of four seats, all
// lobby-visible.
RoomOptions LobbyRoom(int game) {
    RoomOptions options;
    options.maxPlayers = 4;
    options.initialProperties = {{"game", game}, {"speed", 0}, {"step", 0}};
    for (int seat = 0; seat < 4; ++seat) {
        const std::string key = "player" + std::to_string(seat) + "-Country";
        options.initialProperties.Set(key, "United Kingdom of Great Britain and Northern Ireland");
        options.lobbyProperties.push_back(key);
    }
    options.lobbyProperties.push_back("game");
    options.lobbyProperties.push_back("speed");
    return options;
}

// Members alone in rooms of their own, opened and created all at once; awaited before returning.
class Hosts {
public:
    Hosts(WebSocketIo& io, const std::string& url) : _io(io), _url(url) {}

    // In batches, each awaited: a host is in the lobby until its room is made, and hears of every room
    // made meanwhile.
    void Open(int from, int to, const std::function<int(int)>& gameOf) {
        for (int batch = from; batch < to; batch += 200) {
            const std::size_t first = _peers.size();
            for (int i = batch; i < std::min(to, batch + 200); ++i) {
                _peers.push_back(std::make_unique<WirePeer>(_io, _url));
                _peers.back()->Send(ConnectRequest{"1", "host-" + std::to_string(i), ""});
                _peers.back()->Send(CreateRoomRequest{Name(i), LobbyRoom(gameOf(i))});
            }
            for (std::size_t p = first; p < _peers.size(); ++p) _peers[p]->Await<JoinedRoom>();
        }
    }
    static std::string Name(int i) { return "room-" + std::to_string(i); }
    WirePeer& operator[](std::size_t i) { return *_peers[i]; }

private:
    WebSocketIo& _io;
    std::string _url;
    std::vector<std::unique_ptr<WirePeer>> _peers;
};

// A lobby member on a bare socket with a small receive buffer, as on an ordinary link.
class SlowEntrant {
public:
    explicit SlowEntrant(std::uint16_t port) : _ws(port, 4096) {
        EXPECT_NE(_ws.Handshake().find("101"), std::string::npos);
        _ws.SendText(RoomProtocol::Encode(ClientMessage(ConnectRequest{"1", "entrant", ""})));
    }
    void Send(const ClientMessage& message) { _ws.SendText(RoomProtocol::Encode(message)); }
    ServerMessage Next() {
        auto frame = _ws.ReadFrame();
        if (!frame) {
            ADD_FAILURE() << "the connection ended";
            return Disconnected{};
        }
        auto decoded = RoomProtocol::DecodeServerMessage(frame->payload);
        EXPECT_TRUE(std::holds_alternative<ServerMessage>(decoded)) << frame->payload;
        return std::holds_alternative<ServerMessage>(decoded) ? std::get<ServerMessage>(decoded)
                                                              : ServerMessage(Disconnected{});
    }
    template <class T>
    T Await() {
        for (int i = 0; i < 100; ++i) {
            ServerMessage message = Next();
            if (auto* found = std::get_if<T>(&message)) return *found;
            if (std::holds_alternative<Disconnected>(message)) break;
        }
        ADD_FAILURE() << "no '" << T::Type << "' came";
        return T{};
    }

private:
    RawWebSocket _ws;
};

std::vector<std::string> NamesOf(const std::vector<RoomInfo>& rooms) {
    std::vector<std::string> names;
    for (const auto& room : rooms) names.push_back(room.name);
    std::sort(names.begin(), names.end());
    return names;
}

bool NewestFirst(const std::vector<RoomInfo>& rooms) {
    return std::is_sorted(rooms.begin(), rooms.end(),
                          [](const RoomInfo& a, const RoomInfo& b) { return a.order > b.order; });
}

TEST(RoomListServer, FourThousandRoomsReachAnEntrantWithASmallReceiveBufferAsTheNewestFewThenAsChanges) {
    auto settings = TestServer::Settings();
    settings.limits.maxMessagesPerSecond = 100000;
    TestServer server(settings);
    const std::size_t entries = settings.limits.maxRoomListEntries;
    WebSocketIo io(2);
    Hosts hosts(io, server.url);
    // Every tenth room plays game 5. The last rooms come in a batch of their own, so that they are the
    // newest whatever order the others were made in.
    const auto gameOf = [](int i) { return i % 10 == 0 ? 5 : 3; };
    hosts.Open(0, 3600, gameOf);
    hosts.Open(3600, 4000, gameOf);

    SlowEntrant entrant(server.port);
    entrant.Await<Welcome>();
    const auto whole = entrant.Await<RoomListUpdate>();
    EXPECT_TRUE(whole.full);
    ASSERT_EQ(whole.rooms.size(), entries) << "the list is bounded, so it fits an ordinary link";
    EXPECT_TRUE(NewestFirst(whole.rooms));
    for (const auto& room : whole.rooms)
        EXPECT_GE(std::stoi(room.name.substr(5)), 3600) << room.name << " is not among the newest";

    // A new room pushes the oldest listed one out: the change names both, and nothing else.
    WirePeer newcomer(io, server.url);
    newcomer.ConnectAs("newcomer");
    newcomer.Create("room-new", LobbyRoom(3));
    const auto change = entrant.Await<RoomListUpdate>();
    EXPECT_FALSE(change.full);
    ASSERT_EQ(change.rooms.size(), 1u);
    EXPECT_EQ(change.rooms[0].name, "room-new");
    const auto oldest =
        std::min_element(whole.rooms.begin(), whole.rooms.end(),
                         [](const RoomInfo& a, const RoomInfo& b) { return a.order < b.order; });
    EXPECT_EQ(change.removed, StringArray{oldest->name});

    // Changes of a room outside the list reach nobody: the next frame is the probe's answer.
    hosts[0].Send(SetRoomPropertiesRequest{{{"player0-Country", "Iceland"}}, {}});
    hosts[0].Await<PropertiesChanged>();
    entrant.Send(JoinRoomRequest{"nowhere"});
    const ServerMessage answer = entrant.Next();
    ASSERT_TRUE(std::holds_alternative<RequestFailed>(answer)) << "a list change came: " << TypeOf(answer);

    // Naming the game: the newest rooms of that game, and changes of those alone from then on.
    entrant.Send(SetRoomListFilterRequest{{{"game", 5}}, 4});
    const auto games = entrant.Await<RoomListUpdate>();
    EXPECT_TRUE(games.full);
    ASSERT_EQ(games.rooms.size(), entries);
    EXPECT_TRUE(NewestFirst(games.rooms));
    for (const auto& room : games.rooms) EXPECT_EQ(room.properties.GetInt("game"), 5) << room.name;
    const auto listed = NamesOf(games.rooms);
    for (int i = 3600; i < 4000; i += 10)
        EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), Hosts::Name(i))) << i << " is missing";
}

TEST(RoomListServer, TheLobbyVisibleValuesOfARoomAreBoundedApartFromItsOtherProperties) {
    auto settings = TestServer::Settings();
    settings.limits.maxLobbyBytesPerRoom = 200;
    TestServer server(settings);
    WebSocketIo io(1);
    WirePeer host(io, server.url);
    host.ConnectAs("host");
    const std::string big(300, 'x');

    struct Case {
        const char* what;
        PropertyTable initial;
        bool created;
    };
    for (const Case& c : {Case{"a big lobby value", {{"game", big}}, false},
                          Case{"a big value outside the lobby view", {{"deck", big}}, true}}) {
        RoomOptions options;
        options.initialProperties = c.initial;
        options.lobbyProperties = {"game", "speed"};
        host.Send(CreateRoomRequest{std::string("room-") + (c.created ? "made" : "refused"), options});
        const auto answer = host.Next();
        if (c.created) {
            ASSERT_TRUE(std::holds_alternative<JoinedRoom>(*answer)) << c.what;
        } else {
            ASSERT_TRUE(std::holds_alternative<RequestFailed>(*answer)) << c.what;
            EXPECT_EQ(std::get<RequestFailed>(*answer).code, RoomErrorCode::BadRequest) << c.what;
        }
    }

    // In the room: a write that would make the lobby view too large is refused whole.
    host.Send(SetRoomPropertiesRequest{{{"speed", big}, {"step", 1}}, {}});
    const auto refused = host.Await<RequestFailed>();
    EXPECT_EQ(refused.code, RoomErrorCode::BadRequest);
    EXPECT_NE(refused.message.find("lobby-visible"), std::string::npos) << refused.message;
    host.Send(SetRoomPropertiesRequest{{{"speed", 1}, {"step", 1}}, {}});
    EXPECT_EQ(host.Await<PropertiesChanged>().changes.GetInt("step"), 1);
}

}  // namespace
}  // namespace cardroom
