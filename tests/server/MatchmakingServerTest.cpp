// What join-random costs cardroomd: an index lookup however many rooms there are, a rate-limit charge for
// the work a request causes, and a room thread whose input is bounded by pausing the connections that fill
// it, so that a bystander's writes are served while another connection asks as fast as it may.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Network/TransportErrorCode.h"
#include "RawWebSocket.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::RawWebSocket;
using test::TestServer;
using test::WirePeer;

const PropertyTable Wanted{{"game", 3}, {"speed", 1}};

// `count` rooms of one member each, full, holding the values join-random asks for; unlisted when not
// `visible`, so that no lobby member is sent them.
std::vector<std::unique_ptr<WirePeer>> FullRooms(WebSocketIo& io, const std::string& url, int count,
                                                 bool visible = true) {
    std::vector<std::unique_ptr<WirePeer>> hosts;
    RoomOptions options;
    options.maxPlayers = 1;
    options.isVisible = visible;
    options.initialProperties = Wanted;
    options.lobbyProperties = {"game", "speed"};
    for (int i = 0; i < count; ++i) {
        hosts.push_back(std::make_unique<WirePeer>(io, url));
        hosts.back()->Send(ConnectRequest{"1", "host-" + std::to_string(i), ""});
        hosts.back()->Send(CreateRoomRequest{"full-" + std::to_string(i), options});
    }
    for (auto& host : hosts) host->Await<JoinedRoom>();
    return hosts;
}

server::ServerSettings Unlimited() {
    auto settings = TestServer::Settings();
    settings.limits.maxMessagesPerSecond = 1000000;
    return settings;
}

TEST(MatchmakingServer, JoinRandomLooksAtEveryRoomOnceToIndexItsKindOfQueryAndNeverAgain) {
    for (int rooms : {10, 1500}) {
        SCOPED_TRACE(std::to_string(rooms) + " rooms");
        TestServer server(Unlimited());
        WebSocketIo io(2);
        auto hosts = FullRooms(io, server.url, rooms);
        WirePeer asker(io, server.url);
        asker.ConnectAs("asker");
        for (int i = 0; i < 100; ++i) {
            asker.Send(JoinRandomRoomRequest{Wanted, 4});
            EXPECT_EQ(asker.Await<RequestFailed>().code, RoomErrorCode::NoRandomMatch);
        }
        EXPECT_EQ(server.server.Stats().roomsExamined, static_cast<std::uint64_t>(rooms))
            << "the first query indexed the rooms; the other 99 looked at none";

        // A room that matches is found through the index as it changes, without another look at the rest.
        WirePeer host(io, server.url);
        host.ConnectAs("host");
        RoomOptions open;
        open.maxPlayers = 4;
        open.initialProperties = Wanted;
        open.lobbyProperties = {"game", "speed"};
        host.Create("open", open);
        asker.Send(JoinRandomRoomRequest{Wanted, 4});
        EXPECT_EQ(asker.Await<JoinedRoom>().room.name, "open");
        EXPECT_EQ(server.server.Stats().roomsExamined, static_cast<std::uint64_t>(rooms));
    }
}

TEST(MatchmakingServer, ARequestThatMadeTheServerLookAtManyRoomsCostsItsConnectionMoreOfItsRate) {
    auto settings = TestServer::Settings();
    settings.limits.maxMessagesPerSecond = 4;
    settings.limits.requestCostRooms = 1;
    struct Case {
        const char* what;
        bool indexedBefore;
        std::int32_t answer;
    };
    for (const Case& c :
         {Case{"a query whose kind is new indexes 100 rooms", false, RoomErrorCode::RateLimited},
          Case{"a query of a known kind looks at none", true, RoomErrorCode::RoomDoesNotExist}}) {
        SCOPED_TRACE(c.what);
        TestServer server(settings);
        WebSocketIo io(2);
        auto hosts = FullRooms(io, server.url, 100, false);
        if (c.indexedBefore) {
            WirePeer other(io, server.url);
            other.ConnectAs("other");
            other.Send(JoinRandomRoomRequest{Wanted, 4});
            other.Await<RequestFailed>();
        }
        WirePeer asker(io, server.url);
        asker.ConnectAs("asker");
        asker.Send(JoinRandomRoomRequest{Wanted, 4});
        EXPECT_EQ(asker.Await<RequestFailed>().code, RoomErrorCode::NoRandomMatch);
        // Two of the four messages a second are left unless the query's work was charged.
        asker.Send(JoinRoomRequest{"nowhere"});
        EXPECT_EQ(asker.Await<RequestFailed>().code, c.answer);
    }
}

TEST(MatchmakingServer, AClientThatSendsFasterThanTheRoomThreadHandlesIsPausedAndEveryRequestIsAnswered) {
    auto settings = Unlimited();
    settings.limits.maxPendingPerConnection = 4;
    TestServer server(settings);
    WebSocketIo io(2);
    auto hosts = FullRooms(io, server.url, 500);
    WirePeer bystander(io, server.url);
    bystander.ConnectAs("bystander");
    RoomOptions table;
    table.initialProperties = {{"step", 0}};
    const auto joined = bystander.Create("table", table);

    // Every frame in one write: the server reads far more of them at once than it may queue.
    RawWebSocket flood(server.port);
    ASSERT_NE(flood.Handshake().find("101"), std::string::npos);
    std::string frames =
        test::ClientFrame({.payload = RoomProtocol::Encode(ClientMessage(ConnectRequest{"1", "flood", ""}))});
    constexpr int Asks = 400;
    const std::string ask = RoomProtocol::Encode(ClientMessage(JoinRandomRoomRequest{Wanted, 4}));
    for (int i = 0; i < Asks; ++i) frames += test::ClientFrame({.payload = ask});
    flood.Write(frames);
    constexpr int Writes = 50;
    for (int i = 1; i <= Writes; ++i) bystander.Send(SetRoomPropertiesRequest{{{"step", i}}, {}});

    int answered = 0;
    while (answered < Asks) {
        auto frame = flood.ReadFrame();
        ASSERT_TRUE(frame) << "the flooding connection ended after " << answered << " answers";
        answered += frame->payload.find("\"code\":33003") != std::string::npos;
    }
    std::uint64_t sequence = joined.room.sequence;
    for (int i = 1; i <= Writes; ++i) {
        const auto change = bystander.Await<PropertiesChanged>();
        EXPECT_EQ(change.sequence, ++sequence);
        EXPECT_EQ(change.changes.GetInt("step"), i);
    }
    const auto stats = server.server.Stats();
    EXPECT_GE(stats.readingPauses, 1u) << "the flood was read no faster than it was handled";
    EXPECT_EQ(stats.roomsExamined, 501u) << "the full rooms and the table, once";
}

}  // namespace
}  // namespace cardroom
