// A device whose connection drops in a room gets back into it by itself, within the reconnection window.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Cable.h"
#include "Network/TransportErrorCode.h"
#include "RoomCorePeers.h"
#include "RoomService/LocalRoomServer.h"
#include "RoomService/RoomErrorCode.h"
#include "RoomService/RoomService.h"

namespace cardroom {
namespace {

using test::Cable;
using test::RoomDevice;
using Events = std::vector<std::string>;

constexpr double Frame = 1.0 / 60;
const std::string Lost = "lost " + std::to_string(RoomErrorCode::ConnectionLost);
const std::string GaveUp = "disconnected " + std::to_string(RoomErrorCode::ResumeFailed);

RoomOptions TwoSeats() {
    RoomOptions o;
    o.maxPlayers = 2;
    o.initialProperties = {{"step", 0}};
    return o;
}

class RoomServiceReconnectTest : public ::testing::Test {
protected:
    explicit RoomServiceReconnectTest(std::size_t windowSeconds = 60) {
        LocalRoomServer::Options options;
        options.core.limits.reconnectWindowSeconds = windowSeconds;
        options.core.now = [this] { return now; };
        server = std::make_unique<LocalRoomServer>(options);
        cable = std::make_shared<Cable>(server->ConnectorFor(nullptr));
        spare = std::make_shared<Cable>(server->ConnectorFor(nullptr));
    }
    // Ana made the room, Ben joined it through the cable; both have seen everything so far.
    void SetUp() override {
        devices.emplace_back("ana", server->ConnectorFor(nullptr));
        devices.emplace_back("ben", cable);
        ana().service.Connect("2");
        ben().service.Connect("2");
        Run(0.1);
        ana().service.CreateRoom("kitchen", TwoSeats());
        Run(0.1);
        ben().service.JoinRoom("kitchen");
        Run(0.1);
        ana().log.Take();
        ben().log.Take();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += Frame) {
            now += Frame;
            server->WithCore([](RoomServiceCore& core) {
                core.Tick();
                return 0;
            });
            for (auto& d : devices) d.Frame(Frame);
        }
    }
    RoomDevice& ana() { return devices[0]; }
    RoomDevice& ben() { return devices[1]; }

    double now = 0;
    std::unique_ptr<LocalRoomServer> server;
    std::shared_ptr<Cable> cable;
    std::shared_ptr<Cable> spare;
    std::deque<RoomDevice> devices;
};

TEST_F(RoomServiceReconnectTest, ADroppedDeviceGetsBackIntoItsRoomAndCatchesUpWithWhatChangedMeanwhile) {
    cable->Cut();
    Run(0.1);
    EXPECT_EQ(ben().log.Take(), Events{Lost});
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::Reconnecting);
    EXPECT_EQ(ana().log.Take(), Events{"gone ben"});

    // Meanwhile the game goes on without Ben: he cannot write, and he keeps the room as he last saw it.
    EXPECT_FALSE(ben().service.SetRoomProperties({{"step", 9}}));
    ana().service.SetRoomProperties({{"step", 1}, {"state", 4}});
    ana().service.SetRoomProperties({{"step", 2}, {"current", 1}});
    Run(3);
    EXPECT_EQ(ben().service.RoomProperties().GetInt("step"), 0);
    EXPECT_TRUE(ben().log.Take().empty()) << "the attempts while the cable is cut tell nothing";
    ana().log.Take();

    cable->Restore();
    Run(1.5);
    EXPECT_EQ(ben().log.Take(), (Events{"changed {current: 1, state: 4, step: 2}", "reconnected"}));
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::InRoom);
    EXPECT_EQ(ben().service.RoomProperties(), ana().service.RoomProperties());
    EXPECT_EQ(ana().log.Take(), Events{"entered ben"});

    // Back in the room, Ben writes and both see it.
    EXPECT_TRUE(ben().service.SetRoomProperties({{"step", 3}}));
    Run(0.1);
    EXPECT_EQ(ana().service.RoomProperties().GetInt("step"), 3);
    EXPECT_EQ(ben().log.Take(), Events{"changed {step: 3}"});
}

// A server sends a device off to join again when its store counted the player as gone or lost the server's
// copy of the room, or when it shuts down; it ends a connection for good when another took the identity over
// or the connection was refused too often.
struct SentOff {
    std::int32_t code;
    bool resumes;
};

void PrintTo(const SentOff& c, std::ostream* out) {
    *out << c.code;
}

class SentOffTest : public RoomServiceReconnectTest, public ::testing::WithParamInterface<SentOff> {};

TEST_P(SentOffTest, ADeviceSentOffToJoinAgainGetsBackIntoItsRoomAndOneSentAwayForGoodDoesNot) {
    cable->SendAway(GetParam().code);
    Run(1.5);
    const std::string told = std::to_string(GetParam().code);
    if (GetParam().resumes) {
        EXPECT_EQ(ben().log.Take(), (Events{"lost " + told, "reconnected"}));
        EXPECT_EQ(ben().service.CurrentState(), RoomService::State::InRoom);
        EXPECT_EQ(ana().log.Take(), (Events{"gone ben", "entered ben"}));
    } else {
        EXPECT_EQ(ben().log.Take(), Events{"disconnected " + told});
        EXPECT_EQ(ben().service.CurrentState(), RoomService::State::Disconnected);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, SentOffTest,
                         ::testing::Values(SentOff{RoomErrorCode::StoreUnavailable, true},
                                           SentOff{RoomErrorCode::ServerShuttingDown, true},
                                           SentOff{RoomErrorCode::ConnectionReplaced, false},
                                           SentOff{RoomErrorCode::TooManyRefusals, false}));

TEST_F(RoomServiceReconnectTest, AfterALostConnectionTheNextServerOfTheListIsTried) {
    ben().service.SetConnectors({cable, spare});
    // The list takes effect at the next connection: Ben's current one still goes through the cable.
    cable->Cut();
    Run(0.1);
    EXPECT_EQ(ben().log.Take(), (Events{Lost, "reconnected"}))
        << "the spare server answers at once, with nothing changed";
    EXPECT_EQ(spare->opened, 1);
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::InRoom);
}

TEST_F(RoomServiceReconnectTest, AnAttemptThatHearsNothingIsGivenUpForTheNext) {
    cable->Cut();
    Run(0.1);
    cable->Restore();
    cable->Hang();
    Run(2);
    const int attempts = cable->opened;
    Run(RoomService::ResumeAttemptTimeout - 2);
    EXPECT_EQ(cable->opened, attempts) << "an attempt waits for its answer";
    cable->Restore();
    Run(3);
    EXPECT_EQ(ben().log.Take(), (Events{Lost, "reconnected"}));
}

TEST_F(RoomServiceReconnectTest, LeavingWhileReconnectingGivesTheRoomUpAtOnce) {
    cable->Cut();
    Run(0.1);
    ben().log.Take();
    EXPECT_FALSE(ben().service.LeaveRoom());
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::Disconnected);
    cable->Restore();
    Run(3);
    EXPECT_TRUE(ben().log.Take().empty());
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::Disconnected)
        << "no attempt is made any more";
}

TEST_F(RoomServiceReconnectTest, WithNoServerWithinTheWindowTheRoomIsGivenUp) {
    cable->Cut();
    Run(RoomService::DefaultReconnectWindow - 1);
    EXPECT_EQ(ben().log.Take(), Events{Lost});
    EXPECT_GE(cable->opened, 50) << "an attempt every second";
    Run(2);
    EXPECT_EQ(ben().log.Take(), Events{GaveUp});
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::Disconnected);
    EXPECT_TRUE(ben().service.RoomProperties().Empty());
}

TEST_F(RoomServiceReconnectTest, AfterItsOwnReconnectionWindowTheDeviceGivesTheRoomUp) {
    ben().service.SetReconnectWindow(5);
    cable->Cut();
    Run(4);
    EXPECT_EQ(ben().log.Take(), Events{Lost});
    Run(2);
    EXPECT_EQ(ben().log.Take(), Events{GaveUp});
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::Disconnected);
    EXPECT_TRUE(ben().service.RoomProperties().Empty());
}

// The server holds a place for a shorter time than the device tries to get back to it.
class ShortWindowTest : public RoomServiceReconnectTest {
protected:
    ShortWindowTest() : RoomServiceReconnectTest(5) {}
};

TEST_F(ShortWindowTest, ADeviceWhoseRoomIsGoneWhenItIsBackIsToldAndLeftInTheLobby) {
    cable->Cut();
    Run(0.1);
    ana().service.LeaveRoom();  // the room now waits for Ben alone, for the server's window
    Run(10);
    cable->Restore();
    Run(1.5);
    EXPECT_EQ(ben().log.Take(), (Events{Lost, GaveUp}));
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::Disconnected);
    ben().service.Connect("2");
    Run(0.1);
    EXPECT_EQ(ben().service.CurrentState(), RoomService::State::InLobby) << "the identity is still his";
}

}  // namespace
}  // namespace cardroom
