// Where the app's rooms are served, with real servers on loopback ports.
#include "App/RoomServerChoice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Platform/Log.h"
#include "Platform/Preferences.h"
#include "RoomCorePeers.h"
#include "RoomServer.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

using test::RoomDevice;
using Events = std::vector<std::string>;

std::uint16_t PortOf(const std::string& url) {
    return static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
}

class RoomServerChoiceTest : public ::testing::Test {
protected:
    std::shared_ptr<RoomServerChoice> Choice(std::string configured, std::uint16_t port) {
        return std::make_shared<RoomServerChoice>(std::move(configured), port);
    }
    // Each device is allocated on its own, so the returned reference stays valid when the vector
    // grows. It ends when the device's entry is reset.
    RoomDevice& Device(const std::string& id, std::shared_ptr<RoomServerChoice> rooms) {
        return *_devices.emplace_back(std::make_unique<RoomDevice>(id, std::move(rooms)));
    }
    // Runs the device's frames until `done` holds; the answers travel over real loopback sockets.
    static bool Until(RoomDevice& device, const std::function<bool()>& done) {
        // The limit is wall time and applies to each wait separately; a condition that never comes
        // true gives false instead of blocking the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Only this device gets frames; the others in the test stand still meanwhile. The step
            // is fixed at 1/60 however fast the loop turns, so frames are no measure of real time.
            device.Frame(1.0 / 60);
            std::this_thread::yield();
        }
        return true;
    }
    static bool InLobby(RoomDevice& device) {
        // A refused Connect ends the wait before it starts. After an accepted one, the state
        // changes only while frames run.
        if (!device.service.Connect("2")) return false;
        return Until(device, [&] { return device.service.CurrentState() == RoomService::State::InLobby; });
    }
    // Searches the whole log, so an event from before the call counts too. Wait for an event that
    // has not occurred yet if the order matters.
    static bool Sees(RoomDevice& device, const std::string& event) {
        return Until(device, [&] {
            return std::find(device.log.events.begin(), device.log.events.end(), event) !=
                   device.log.events.end();
        });
    }
    // `a` makes a private room of four and `b` joins it.
    static void ShareARoom(RoomDevice& a, RoomDevice& b) {
        RoomOptions table;
        table.maxPlayers = 4;
        table.isVisible = false;
        ASSERT_TRUE(a.service.CreateRoom("kitchen", table));
        // The room has to exist before the second device asks for it by name, so the maker's
        // "joined" is awaited first.
        ASSERT_TRUE(Sees(a, "joined"));
        ASSERT_TRUE(b.service.JoinRoom("kitchen"));
        ASSERT_TRUE(Sees(b, "joined"));
    }
    // Devices go before the choices they hold, so each room service closes its connection first.
    std::vector<std::unique_ptr<RoomDevice>> _devices;
};

TEST_F(RoomServerChoiceTest, TheFirstWindowServesAtItsFirstConnectionAndTheNextPlaysInItsRooms) {
    auto first = Choice("", 0);  // any free loopback port
    EXPECT_FALSE(first->ServesHere()) << "nothing is served before a connection asks for it";
    RoomDevice& a = Device("a", first);
    ASSERT_TRUE(InLobby(a));
    ASSERT_TRUE(first->ServesHere());
    ASSERT_TRUE(first->Url().starts_with("ws://127.0.0.1:")) << first->Url();

    // Once the first device is in the lobby, Url() names the port really in use instead of the 0
    // that was asked for.
    auto second = Choice("", PortOf(first->Url()));  // the port is taken: the second window joins
    RoomDevice& b = Device("b", second);
    ASSERT_TRUE(InLobby(b));
    EXPECT_FALSE(second->ServesHere());
    EXPECT_EQ(second->Url(), first->Url());

    // An ASSERT inside the helper only leaves the helper; this wrapper makes its failure end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(ShareARoom(a, b));
    EXPECT_TRUE(Sees(a, "entered b"));
}

TEST_F(RoomServerChoiceTest, JoinsTheServerThatHoldsThePortAlready) {
    server::RoomServer running;
    server::ServerSettings settings;
    settings.port = 0;
    settings.threads = 1;
    // Port 0 lets the system pick a free port, and Start returns the one it got.
    const std::uint16_t port = running.Start(settings, [](std::string_view) {});

    auto rooms = Choice("", port);
    RoomDevice& device = Device("a", rooms);
    ASSERT_TRUE(InLobby(device));
    EXPECT_FALSE(rooms->ServesHere());
    // Asking again directly is refused as well while another server holds the port.
    EXPECT_FALSE(rooms->ServeIfFree());
    EXPECT_EQ(rooms->Url(), running.Url());
    // The one connection is the device's own; finding the port taken has left no other open.
    EXPECT_EQ(running.Stats().connections, 1u);
}

TEST_F(RoomServerChoiceTest, TheServingProcessOutlivesItsFirstWindowAndEndsWhenTheLastHasLeft) {
    auto first = Choice("", 0);
    RoomDevice& a = Device("a", first);
    ASSERT_TRUE(InLobby(a));
    // The id is above 0 only where this choice started the server, and the test needs it later to
    // watch that process.
    const std::int64_t serving = first->ServingProcessId();
    ASSERT_GT(serving, 0);
    auto second = Choice("", PortOf(first->Url()));
    RoomDevice& b = Device("b", second);
    ASSERT_TRUE(InLobby(b));
    ASSERT_NO_FATAL_FAILURE(ShareARoom(a, b));

    // The window that started the server quits; the other one plays on in the same room.
    a.service.LeaveRoom();
    ASSERT_TRUE(Sees(a, "left"));
    // The device shares ownership of the choice, so both must go before the choice can end. From
    // here on `a` refers to a destroyed device and must not be used.
    _devices.front().reset();
    first.reset();
    ASSERT_TRUE(Sees(b, "gone a"));
    ASSERT_TRUE(b.service.SetRoomProperties({{"step", 1}}));
    ASSERT_TRUE(Until(b, [&] { return b.service.RoomProperties().GetInt("step") == 1; }));
    EXPECT_TRUE(RoomServerChoice::ProcessRuns(serving));

    // The last window leaves: the serving process ends, and the next window to connect serves anew.
    b.service.LeaveRoom();
    ASSERT_TRUE(Sees(b, "left"));
    b.service.Disconnect();
    // The server ends some time after the last connection closes, so the process is polled rather
    // than checked once.
    ASSERT_TRUE(Until(b, [&] { return !RoomServerChoice::ProcessRuns(serving); }));
    // Asks for the same port again. This can only work once the old process has let go of it,
    // which is why its end is awaited first.
    auto third = Choice("", PortOf(second->Url()));
    EXPECT_TRUE(third->ServeIfFree());
    EXPECT_NE(third->ServingProcessId(), serving);
}

TEST(RoomServerChoice, AProgramThatEndsWithoutServingServesNothing) {
    // /bin/true exits at once without opening a port. ServeIfFree has to notice that, return false
    // and keep no process id.
    RoomServerChoice rooms("", 0, "/bin/true");
    EXPECT_FALSE(rooms.ServeIfFree());
    EXPECT_FALSE(rooms.ServesHere());
    EXPECT_EQ(rooms.ServingProcessId(), 0);
}

TEST(RoomServerChoice, SeveralConfiguredServersAreConnectedToInTheirOrder) {
    // The empty entry between the two commas is dropped, which leaves two servers. Url() names the
    // first, and there is one connector for each.
    RoomServerChoice rooms("ws://a.example:7411,,wss://b.example", 0);
    EXPECT_FALSE(rooms.Embedded());
    EXPECT_EQ(rooms.Url(), "ws://a.example:7411");
    EXPECT_EQ(rooms.Connectors(nullptr).size(), 2u);
    EXPECT_EQ(RoomServerChoice::SplitList("ws://a,ws://b,"), (std::vector<std::string>{"ws://a", "ws://b"}));
}

TEST_F(RoomServerChoiceTest, AConfiguredServerIsUsedAsItIsAndNothingIsServedHere) {
    server::RoomServer running;
    server::ServerSettings settings;
    settings.port = 0;
    settings.threads = 1;
    // Started before the choice is made, because the server's address is used as the configured
    // one.
    running.Start(settings, [](std::string_view) {});

    // Port 0 with an empty address would serve here, as in the first test; the configured address
    // alone prevents that.
    auto rooms = Choice(running.Url(), 0);
    EXPECT_FALSE(rooms->Embedded());
    RoomDevice& device = Device("a", rooms);
    ASSERT_TRUE(InLobby(device));
    EXPECT_FALSE(rooms->ServesHere());
    EXPECT_FALSE(rooms->ServeIfFree());
    EXPECT_EQ(rooms->Url(), running.Url());
}

TEST(RoomServerChoice, TheCommandLineWinsOverTheSettingAndAnUnusableSettingIsIgnored) {
    const struct {
        const char* commandLine;
        const char* setting;  // null: not set
        const char* used;
        bool warns;
    } cases[] = {
        {"", nullptr, "", false},
        {"", "ws://rooms.example:7411", "ws://rooms.example:7411", false},
        {"", "wss://rooms.example", "wss://rooms.example", false},
        {"ws://here:1", "ws://rooms.example:7411", "ws://here:1", false},
        {"", "rooms.example:7411", "", true},
        {"", "ws://a.example:7411,wss://b.example", "ws://a.example:7411,wss://b.example", false},
        {"", "ws://a.example:7411,b.example", "", true},
    };
    for (const auto& c : cases) {
        // The device and the log capture are made anew for each row, so a row sees only its own
        // setting and counts only its own warnings.
        test::TestDevice device;
        LogCapture log;
        if (c.setting) Preferences::SetString(RoomServerChoice::PrefRoomServer, c.setting);
        EXPECT_EQ(RoomServerChoice::Configured(c.commandLine), c.used)
            << c.commandLine << " / " << (c.setting ? c.setting : "-");
        EXPECT_EQ(log.Lines().size(), c.warns ? 1u : 0u) << (c.setting ? c.setting : "");
    }
}

}  // namespace
}  // namespace cardroom
