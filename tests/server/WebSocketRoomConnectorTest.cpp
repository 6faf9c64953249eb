// Devices' RoomServices reaching a running server through WebSocketRoomConnector: what arrives is delivered
// on the device's frame, on the thread that runs its frames.
#include "Network/WebSocketRoomConnector.h"

#include <gtest/gtest.h>

#include <chrono>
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

}  // namespace
}  // namespace cardroom
