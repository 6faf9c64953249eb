// Devices' RoomServices reaching a running server through WebSocketRoomConnector: what arrives is delivered
// on the device's frame, on the thread that runs its frames.
#include "Network/WebSocketRoomConnector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "Network/TransportErrorCode.h"
#include "Network/WebSocketClient.h"
#include "RoomCorePeers.h"
#include "RoomService/RoomErrorCode.h"
#include "TestCertificate.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::RoomDevice;
using test::TestServer;
using Events = std::vector<std::string>;

// Remembers the thread each event came on.
class ThreadLog : public RoomServiceListener {
public:
    std::vector<std::thread::id> threads;
    void OnConnectedToLobby() override { threads.push_back(std::this_thread::get_id()); }
    void OnRoomPropertiesChanged(const PropertyTable&) override {
        threads.push_back(std::this_thread::get_id());
    }
};

class WebSocketRoomConnectorTest : public ::testing::Test {
protected:
    RoomDevice& Device(const std::string& id, const std::string& url, std::string trusted = {}) {
        return devices.emplace_back(id,
                                    std::make_shared<WebSocketRoomConnector>(url, io, std::move(trusted)));
    }

    // Runs the device's frames until it has logged `count` more events; the network delivers between them.
    Events Frames(RoomDevice& device, std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + test::WireTimeout;
        while (device.log.events.size() < count && std::chrono::steady_clock::now() < deadline) {
            device.Frame(1.0 / 60);
            std::this_thread::yield();
        }
        return device.log.Take();
    }

    std::shared_ptr<WebSocketIo> io = std::make_shared<WebSocketIo>(1);
    TestServer server;
    std::deque<RoomDevice> devices;
};

RoomOptions Table() {
    RoomOptions options;
    options.maxPlayers = 2;
    options.initialProperties = {{"step", 0}};
    return options;
}

TEST_F(WebSocketRoomConnectorTest, TwoDevicesShareARoomAndEachSeesEveryChangeOnlyWhenAFrameDeliversIt) {
    RoomDevice& a = Device("a", server.url);
    RoomDevice& b = Device("b", server.url);
    ThreadLog threads;
    a.service.AddListener(&threads);
    ASSERT_TRUE(a.service.Connect("1"));
    EXPECT_EQ(Frames(a, 2), (Events{"lobby", "list"}));
    a.service.CreateRoom("table", Table());
    EXPECT_EQ(Frames(a, 2), (Events{"created", "joined"}));
    b.service.Connect("1");
    Frames(b, 2);
    b.service.JoinRoom("table");
    EXPECT_EQ(Frames(b, 1), (Events{"joined"}));
    EXPECT_EQ(Frames(a, 1), (Events{"entered b"}));

    ASSERT_TRUE(b.service.SetRoomProperties({{"step", 1}, {"state", 4}}, {{"step", 0}}));
    a.service.SetRoomProperties({{"step", 1}, {"state", 5}}, {{"step", 0}});
    EXPECT_EQ(b.service.RoomProperties().GetInt("step"), 0) << "nothing changes before it is delivered";
    // Both see the one change that won; the loser also hears that its write was refused.
    Events atA = Frames(a, 1), atB = Frames(b, 1);
    ASSERT_FALSE(atA.empty());
    ASSERT_FALSE(atB.empty());
    const bool bWon = atA[0] == "changed {state: 4, step: 1}";
    Events& loser = bWon ? atA : atB;
    if (loser.size() < 2) loser.push_back(Frames(bWon ? a : b, 1).at(0));
    EXPECT_EQ(bWon ? atB : atA, (Events{atA[0]}));
    EXPECT_EQ(loser, (Events{atA[0],
                             "failed setRoomProperties " + std::to_string(RoomErrorCode::ExpectedMismatch)}));
    EXPECT_EQ(a.service.RoomProperties(), b.service.RoomProperties());
    for (auto id : threads.threads) EXPECT_EQ(id, std::this_thread::get_id());
    a.service.RemoveListener(&threads);
}

TEST_F(WebSocketRoomConnectorTest, ADeviceThatCannotReachTheServerHearsItLost) {
    server.server.Stop();
    RoomDevice& a = Device("a", "ws://127.0.0.1:" + std::to_string(server.port));
    a.service.Connect("1");
    EXPECT_EQ(Frames(a, 1), (Events{"disconnected " + std::to_string(RoomErrorCode::ConnectionLost)}));
    RoomDevice& b = Device("b", "http://127.0.0.1:1");
    b.service.Connect("1");
    EXPECT_EQ(Frames(b, 1), (Events{"disconnected " + std::to_string(RoomErrorCode::ConnectionLost)}));
}

TEST_F(WebSocketRoomConnectorTest, TheServerStoppingReachesTheDeviceAsItsOwnCode) {
    RoomDevice& a = Device("a", server.url);
    a.service.Connect("1");
    Frames(a, 2);
    server.server.Stop();
    EXPECT_EQ(Frames(a, 1), (Events{"disconnected " + std::to_string(RoomErrorCode::ServerShuttingDown)}));
    EXPECT_FALSE(a.service.IsConnected());
}

TEST_F(WebSocketRoomConnectorTest, ADeviceReachesAWssServerWhoseCertificateItTrusts) {
    test::TestCertificate certificate;
    auto settings = TestServer::Settings();
    settings.certificateFile = certificate.certificateFile;
    settings.keyFile = certificate.keyFile;
    TestServer secure(settings);
    RoomDevice& a = Device("a", secure.url, certificate.certificateFile);
    a.service.Connect("1");
    EXPECT_EQ(Frames(a, 2), (Events{"lobby", "list"}));
}

// A device that writes faster than the server takes messages: what the server refused unread goes out again
// after a back-off, until every write has been applied exactly once.
TEST_F(WebSocketRoomConnectorTest, WritesOverTheServersRateAreSentAgainAfterABackOffUntilEachIsAppliedOnce) {
    auto settings = TestServer::Settings();
    settings.limits.maxMessagesPerSecond = 100;
    settings.limits.maxErrorsPerConnection = 100000;  // the refusals are the point here
    TestServer limited(settings);
    RoomDevice& a = Device("a", limited.url);
    a.service.Connect("1");
    Frames(a, 2);
    a.service.CreateRoom("table", Table());
    Frames(a, 2);

    constexpr int Writes = 250;  // two and a half seconds' worth, sent in one frame, in keys that fit a room
    for (int i = 0; i < Writes; ++i) a.service.SetRoomProperties({{"k" + std::to_string(i), i}});
    std::map<std::string, int> applied;
    for (const std::string& event : Frames(a, Writes)) ++applied[event];
    EXPECT_EQ(applied.size(), static_cast<std::size_t>(Writes));
    for (int i = 0; i < Writes; ++i) {
        const std::string key = "k" + std::to_string(i);
        EXPECT_EQ((applied["changed {" + key + ": " + std::to_string(i) + "}"]), 1) << key;
        EXPECT_EQ(a.service.RoomProperties().GetInt(key), i) << key;
    }
    EXPECT_GT(limited.LogLinesWith("33101"), 0u) << "the server refused some";
    EXPECT_GT(a.service.RetriedRequests(), 0u);
    EXPECT_FALSE(a.service.BackingOff());
    EXPECT_TRUE(a.service.IsConnected());

    // Nothing is held back any more: the next write goes out at once.
    a.service.SetRoomProperties({{"step", 1}}, {{"step", 0}});
    EXPECT_EQ(Frames(a, 1), (Events{"changed {step: 1}"}));
}

// A frame the server refuses unread names no request; the device still tells its listeners which of its
// requests it was, and the game goes on with the next write.
TEST_F(WebSocketRoomConnectorTest, AWriteInAFrameOverTheServersSizeIsReportedAsTheWriteItWas) {
    auto settings = TestServer::Settings();
    settings.limits.maxFrameBytes = 4096;
    TestServer limited(settings);
    RoomDevice& a = Device("a", limited.url);
    a.service.Connect("1");
    Frames(a, 2);
    a.service.CreateRoom("table", Table());
    Frames(a, 2);

    a.service.SetRoomProperties({{"step", 1}, {"pad", std::string(5000, 'x')}}, {{"step", 0}});
    a.service.SetRoomProperties({{"step", 1}}, {{"step", 0}});
    EXPECT_EQ(Frames(a, 2),
              (Events{"failed setRoomProperties " + std::to_string(RoomErrorCode::FrameTooLarge),
                      "changed {step: 1}"}));
    EXPECT_EQ(a.service.RetriedRequests(), 0u) << "a refusal for good is not sent again";
}

}  // namespace
}  // namespace cardroom
