/*
 * Drives RoomService from the outside and compares the events its listeners log, its view of the
 * room and, where needed, the server's own state. The first fixture runs several devices against
 * one in-process LocalRoomServer: a call sends a request, and the answers change a device only
 * when its frame runs. The second replaces the server with a scripted connector, so that a test
 * decides which answers arrive and in what order, and checks what is sent again after a refusal.
 * In both, taking a log or the sent requests empties it, so each check covers only what happened
 * since the last one.
 */
#include "RoomService/RoomService.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Network/TransportErrorCode.h"
#include "RoomCorePeers.h"
#include "RoomService/LocalRoomServer.h"
#include "RoomService/RoomErrorCode.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom {
namespace {

using test::RoomDevice;
using Events = std::vector<std::string>;

// This has no exact binary form, so the number of frames in a given time may be off by one. Tests
// that need exact moments use RefusalTest::Tick instead.
constexpr double Frame = 1.0 / 60;

// Only "game" is shown to the lobby. A test about the room list therefore puts "game" into the
// initial properties, while the default "step" stays inside the room.
RoomOptions Room(std::int32_t maxPlayers, PropertyTable initial = {{"step", 0}}) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.initialProperties = std::move(initial);
    o.lobbyProperties = {"game"};
    return o;
}

// Devices of one process sharing a LocalRoomServer, advanced frame by frame together.
class RoomServiceClientTest : public ::testing::Test {
protected:
    // Attaches the device to the server held at this moment but does not connect it. A test that
    // wants other server options must replace the server before its first device is added.
    RoomDevice& Add(const std::string& id, DeliveryDelay delay = {}) {
        auto& device = devices.emplace_back(id, nullptr);
        server->Attach(device.context, delay);
        return device;
    }
    // Returns after a second of frames whether or not the server accepted the identity, so a test
    // that expects a refusal can use it too. A second is well above the longest delay used here,
    // 0.3.
    RoomDevice& Online(const std::string& id, DeliveryDelay delay = {}) {
        RoomDevice& device = Add(id, delay);
        device.service.Connect("2");
        RunAll(1);
        return device;
    }
    // Each step gets its second of frames before the next, because a room can be created only once
    // the connection stands. The events of these steps stay in the log until a test takes them.
    RoomDevice& Owner(const std::string& id, const std::string& room, RoomOptions options,
                      DeliveryDelay delay = {}) {
        RoomDevice& device = Online(id, delay);
        device.service.CreateRoom(room, std::move(options));
        RunAll(1);
        return device;
    }
    RoomDevice& InRoom(const std::string& id, const std::string& room, DeliveryDelay delay = {}) {
        RoomDevice& device = Online(id, delay);
        device.service.JoinRoom(room);
        RunAll(1);
        return device;
    }
    // Gives each device one frame before the first gets its second, in the order they were added,
    // so the clocks advance together. RunAll(0.1) is about six frames; even the shortest positive
    // time runs one.
    void RunAll(double seconds) {
        for (double t = 0; t < seconds; t += Frame)
            for (auto& d : devices) d.Frame(Frame);
    }
    void TakeAll() {
        for (auto& d : devices) d.log.Take();
    }

    // Declared before the devices, so it is destroyed after them and outlives their connections.
    std::unique_ptr<LocalRoomServer> server = std::make_unique<LocalRoomServer>();
    // A deque, because tests hold references to earlier devices while adding more; a vector would
    // move its elements when it grows.
    std::deque<RoomDevice> devices;
};

TEST_F(RoomServiceClientTest, ResultsAndEventsArriveInTheDevicesNextFrameAndOnlyThenChangeItsView) {
    RoomDevice& a = Add("a");
    EXPECT_TRUE(a.service.Connect("2"));
    EXPECT_TRUE(a.log.events.empty());
    a.Frame();
    // One frame delivers the answers that are waiting: entering the lobby and the room list come
    // together.
    EXPECT_EQ(a.log.Take(), (Events{"lobby", "list"}));

    EXPECT_TRUE(a.service.CreateRoom("r", Room(4)));
    EXPECT_FALSE(a.service.InRoom());
    a.Frame();
    EXPECT_EQ(a.log.Take(), (Events{"created", "joined"}));
    EXPECT_TRUE(a.service.IsMasterClient());
    EXPECT_EQ(a.service.Players(), (std::vector<RoomMember>{{"a", 1}}));

    // The write holds only if step is still 0 on the server. It is applied there at once, yet the
    // device goes on showing 0 until its next frame.
    EXPECT_TRUE(a.service.SetRoomProperties({{"step", 1}}, {{"step", 0}}));
    EXPECT_EQ(a.service.RoomProperties().GetInt("step"), 0) << "sent, not yet delivered";
    EXPECT_TRUE(a.log.events.empty());
    a.Frame();
    EXPECT_EQ(a.log.Take(), (Events{"changed {step: 1}"}));
    EXPECT_EQ(a.service.RoomProperties().GetInt("step"), 1);
}

// Three devices each write the next step with a compare-and-set on the step they see, as every device of a
// game does, while the server delays what each receives at random. Every applied write must reach every
// device once, all in one order, and each refused one must be told to its writer only.
TEST_F(RoomServiceClientTest, UnderRandomDelaysEveryMemberSeesEveryAppliedChangeOnceInTheSameOrder) {
    LocalRoomServer::Options options;
    options.delaySeed = 11;
    // Replaced before any device is added, as devices attach to the server present at that time.
    // The fixed seed makes the delays the same in each run.
    server = std::make_unique<LocalRoomServer>(options);
    const DeliveryDelay delay{0.0, 0.3};
    RoomDevice& a = Owner("a", "r", Room(3), delay);
    InRoom("b", "r", delay);
    InRoom("c", "r", delay);
    // From here on nobody enters or leaves, so the logs hold only changes and refusals. The counts
    // below depend on that.
    TakeAll();

    SubtractiveRandom writes(3);
    std::int32_t attempts = 0;
    bool viewsDiffered = false;
    for (int frame = 0; frame < 600; ++frame) {
        for (auto& d : devices) {
            // Each device writes in about one frame of four, which gives roughly 450 attempts over
            // 600 frames and three devices.
            if (writes.Next(4) != 0) continue;
            // The value can be dereferenced because the room starts with step 0 and no write
            // removes it.
            const std::int32_t step = *d.service.RoomProperties().GetInt("step");
            // Two devices that both see step 5 both ask for 6 on the condition of 5. The first to
            // reach the server is applied, and the second is refused because step is already 6.
            d.service.SetRoomProperties({{"step", step + 1}, {"by", d.service.LocalPlayerName()}},
                                        {{"step", step}});
            ++attempts;
        }
        for (auto& d : devices) d.Frame(Frame);
        // Once true it stays true: a single frame in which the views disagree is enough to show
        // that the deliveries were spread out.
        viewsDiffered = viewsDiffered || a.service.RoomProperties() != devices[1].service.RoomProperties() ||
                        a.service.RoomProperties() != devices[2].service.RoomProperties();
    }
    // Lets the last deliveries, at most 0.3 seconds late, arrive before anything is counted.
    RunAll(1);

    const auto stats = server->WithCore([](RoomServiceCore& core) { return core.Stats(); });
    // Keeps the changes in the order logged. Each entry contains the step and its writer, so equal
    // lists mean the same writes in the same order.
    const auto changes = [](const RoomDevice& d) {
        Events found;
        for (const auto& e : d.log.events)
            if (e.starts_with("changed ")) found.push_back(e);
        return found;
    };
    const Events seen = changes(a);
    ASSERT_EQ(seen.size(), stats.appliedWrites);
    EXPECT_EQ(changes(devices[1]), seen);
    EXPECT_EQ(changes(devices[2]), seen);
    EXPECT_EQ(a.service.RoomProperties().GetInt("step"), static_cast<std::int32_t>(stats.appliedWrites))
        << "each applied write raised the step by one";
    std::uint64_t refused = 0;
    for (auto& d : devices) {
        refused += d.service.RefusedWrites();
        // With the changes taken away, what is left in the log are the refusals this device was
        // told of. One delivered twice, or to another device, would break the equality.
        EXPECT_EQ(d.log.events.size() - changes(d).size(), d.service.RefusedWrites())
            << "each refusal told to its writer once";
    }
    EXPECT_EQ(refused, stats.refusedWrites);
    // Each attempt was either applied or refused, so no request was lost or counted twice.
    EXPECT_EQ(stats.appliedWrites + refused, static_cast<std::uint64_t>(attempts));
    EXPECT_GT(refused, 0u) << "the writers raced";
    EXPECT_TRUE(viewsDiffered) << "the delays were real";
}

TEST_F(RoomServiceClientTest, TheRoomListFollowsEveryChangeOfAListedRoom) {
    // This device never enters a room, so its list is kept up to date by the updates sent to the
    // lobby.
    RoomDevice& w = Online("w");
    RoomDevice& a = Owner("a", "r", Room(4, {{"game", 3}}));
    ASSERT_EQ(w.service.GetRoomList().size(), 1u);
    EXPECT_EQ(w.service.GetRoomList()[0], (RoomInfo{"r", 1, 4, true, {{"game", 3}}, 1}));

    RoomDevice& b = InRoom("b", "r");
    Owner("c", "s", Room(2));
    ASSERT_EQ(w.service.GetRoomList().size(), 2u);
    EXPECT_EQ(w.service.GetRoomList()[0].name, "s") << "the newest room first";
    EXPECT_EQ(w.service.GetRoomList()[1].playerCount, 2);

    a.service.LeaveRoom();
    // The room disappears with its last member, so "r" leaves the list only after both have gone.
    b.service.LeaveRoom();
    RunAll(0.1);
    ASSERT_EQ(w.service.GetRoomList().size(), 1u);
    EXPECT_EQ(w.service.GetRoomList()[0].name, "s");
    EXPECT_EQ(a.service.GetRoomList(), w.service.GetRoomList()) << "back in the lobby, the whole list";
}

TEST_F(RoomServiceClientTest, TheListAssembledFromChangesIsTheWholeListANewcomerGets) {
    LocalRoomServer::Options options;
    // Fewer entries than there will be visible rooms, so the list must also fill up again from
    // rooms that had been cut off.
    options.core.limits.maxRoomListEntries = 3;
    server = std::make_unique<LocalRoomServer>(options);
    RoomDevice& w = Online("w");
    std::vector<RoomDevice*> owners;
    // Makes r0 to r4, with "game" at 1 in r1 and r3 and at 0 in the others.
    for (int i = 0; i < 5; ++i)
        owners.push_back(
            &Owner("o" + std::to_string(i), "r" + std::to_string(i), Room(4, {{"game", i % 2}})));
    InRoom("guest", "r1");
    // Closes r4, whose only member leaves; r2 is hidden next and r0 gets another game. With r4
    // made anew the visible rooms are r4, r3, r1 and r0, newest first, and the limit of three cuts
    // off r0.
    owners[4]->service.LeaveRoom();
    owners[2]->service.SetRoomVisible(false);
    owners[0]->service.SetRoomProperties({{"game", 7}});
    Owner("late-owner", "r4", Room(4, {{"game", 1}}));  // a name made anew
    RunAll(1);

    RoomDevice& late = Online("late");
    // One list was built up from a series of changes and the other received whole on arrival. They
    // must agree, in order as well.
    EXPECT_EQ(w.service.GetRoomList(), late.service.GetRoomList());
    ASSERT_EQ(w.service.GetRoomList().size(), 3u);
    EXPECT_EQ(w.service.GetRoomList()[0].name, "r4");
    EXPECT_EQ(w.service.GetRoomList()[1].name, "r3");
    EXPECT_EQ(w.service.GetRoomList()[2].playerCount, 2) << "r1, with its guest";

    // r4, r3 and r1 all have game 1, so three rooms still match, while r0 with its 7 does not.
    w.service.SetRoomListFilter({{"game", 1}}, 0);
    RunAll(1);
    ASSERT_EQ(w.service.GetRoomList().size(), 3u);
    for (const auto& room : w.service.GetRoomList())
        EXPECT_EQ(room.properties.GetInt("game"), 1) << room.name;
}

TEST_F(RoomServiceClientTest, TheViewOfMembersAndMasterClientFollowsPresenceAndSwitches) {
    RoomDevice& a = Owner("a", "r", Room(4));
    RoomDevice& b = InRoom("b", "r");
    RoomDevice& c = InRoom("c", "r");
    EXPECT_EQ(a.log.Take(), (Events{"lobby", "list", "created", "joined", "entered b", "entered c"}));
    // Members are numbered in the order they entered, and the list leaves out the device itself.
    EXPECT_EQ(b.service.OtherPlayers(), (std::vector<RoomMember>{{"a", 1}, {"c", 3}}));
    EXPECT_EQ(b.service.MasterClient(), (RoomMember{"a", 1}));
    TakeAll();

    EXPECT_FALSE(b.service.SetMasterClient(*b.Member("c"))) << "only the master client hands the role over";
    EXPECT_TRUE(a.service.SetMasterClient(*a.Member("c")));
    RunAll(0.1);
    for (auto* d : {&a, &b, &c}) EXPECT_EQ(d->log.Take(), Events{"master c"});
    EXPECT_TRUE(c.service.IsMasterClient());
    EXPECT_FALSE(a.service.IsMasterClient());

    c.service.LeaveRoom();
    RunAll(0.1);
    EXPECT_EQ(c.log.Take(), (Events{"left", "lobby", "list"}));
    // The departure is told before the new master client, so a listener never sees the role move
    // while the old holder still counts as present.
    for (auto* d : {&a, &b}) EXPECT_EQ(d->log.Take(), (Events{"gone c", "master a"}));
    EXPECT_TRUE(a.service.IsMasterClient()) << "the longest present";
    EXPECT_EQ(b.service.Players(), (std::vector<RoomMember>{{"a", 1}, {"b", 2}}));
    // Leaving clears the device's own view, whoever is still in the room.
    EXPECT_TRUE(c.service.Players().empty());
}

TEST_F(RoomServiceClientTest, RemoteCallsReachTheirHandlersWithTheRealSender) {
    RoomDevice& a = Owner("a", "r", Room(4));
    RoomDevice& b = InRoom("b", "r");
    RoomDevice& c = InRoom("c", "r");
    // Collects what each device's handlers received, by device. The handlers refer to this local
    // map, so frames that deliver calls may run only while the test body does.
    std::map<std::string, Events> handled;
    for (auto* d : {&a, &b, &c}) {
        // Copied into each handler, because the loop's variable is gone by the time a call
        // arrives.
        const std::string me = d->service.LocalPlayerName();
        for (const char* method : {"ReceiveMessage", "GiftReceived"})
            d->service.SetRemoteMethod(method, [&handled, me](const RemoteCall& call) {
                handled[me].push_back(call.method + " " + call.sender.id + " " + call.arguments.front());
            });
    }

    EXPECT_TRUE(b.service.CallAll("ReceiveMessage", {"hello", "Bob"}));
    EXPECT_TRUE(c.service.Call("a", "GiftReceived", {"Carol"}));
    RunAll(0.1);
    // The sender is the identity the service knows, b or c. The names "Bob" and "Carol" are plain
    // arguments, which a caller can choose freely.
    EXPECT_EQ(handled["a"], (Events{"ReceiveMessage b hello", "GiftReceived c Carol"}));
    EXPECT_EQ(handled["b"], Events{"ReceiveMessage b hello"}) << "the sender hears its own call to all";
    EXPECT_EQ(handled["c"], Events{"ReceiveMessage b hello"});
    EXPECT_EQ(c.log.Take().back(), "call ReceiveMessage from b hello Bob") << "listeners hear calls too";
}

// A transport that holds what it is given until told to push it out, as a socket's write queue does.
class HoldingConnector final : public RoomConnector {
public:
    explicit HoldingConnector(std::shared_ptr<RoomConnector> inner) : _inner(std::move(inner)) {}
    // Only the way out is held. The inbox goes straight to the inner connection, so answers arrive
    // as usual while requests wait.
    std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) override {
        return std::make_unique<Transport>(_inner->Open(std::move(inbox)), hold);
    }
    // Shared with the transports already opened, so a test can change it after the service has
    // taken ownership of one.
    std::shared_ptr<bool> hold = std::make_shared<bool>(false);

private:
    class Transport final : public RoomTransport {
    public:
        Transport(std::unique_ptr<RoomTransport> inner, std::shared_ptr<bool> hold)
            : _inner(std::move(inner)), _hold(std::move(hold)) {}
        // The message joins the queue even when nothing is held, so it can't overtake earlier ones
        // that are still waiting.
        void Send(ClientMessage message) override {
            _queued.push_back(std::move(message));
            if (!*_hold) Flush();
        }
        // Pushes the queue out in order whatever the hold flag says; this is how the service gets
        // past a held queue.
        void Flush() override {
            for (auto& m : _queued) _inner->Send(std::move(m));
            _queued.clear();
        }
        void Close() override { _inner->Close(); }

    private:
        std::unique_ptr<RoomTransport> _inner;
        std::shared_ptr<bool> _hold;
        std::vector<ClientMessage> _queued;
    };
    std::shared_ptr<RoomConnector> _inner;
};

TEST_F(RoomServiceClientTest, HandingOverTheMasterClientSendsEverythingQueuedAtOnce) {
    RoomDevice& a = Add("a");
    auto holding = std::make_shared<HoldingConnector>(server->ConnectorFor(&a.context.GetClock()));
    // Replaces the connector that Add attached. It must be in place before Connect, which opens
    // the transport.
    a.service.SetConnector(holding);
    a.service.Connect("2");
    RunAll(0.1);
    a.service.CreateRoom("r", Room(2));
    RunAll(0.1);
    RoomDevice& b = InRoom("b", "r");
    b.log.Take();

    *holding->hold = true;
    a.service.SetRoomProperties({{"player0-ID", "-1"}});
    // Asks the server for the room's present state at each call, independently of what any device
    // has received. "2" is the version the devices connected with.
    const auto room = [&] {
        return *server->WithCore([](RoomServiceCore& c) { return c.FindRoom("2", "r"); });
    };
    EXPECT_FALSE(room().properties.Contains("player0-ID")) << "held by the transport";
    // The hold is still on and no frame runs before the next checks, so the server can know of
    // both requests only if the service flushed the transport inside this call.
    a.service.SetMasterClient(*a.Member("b"));
    EXPECT_EQ(room().masterClient, "b");
    EXPECT_EQ(room().properties.GetString("player0-ID"), "-1");
    RunAll(0.1);
    EXPECT_EQ(b.log.Take(), (Events{"changed {player0-ID: \"-1\"}", "master b"})) << "in the order sent";
}

TEST_F(RoomServiceClientTest, OfflineModeRunsAPrivateRoomWithThisDeviceItsOnlyMemberAndMaster) {
    RoomDevice& d = Online("d");
    RoomDevice& other = Online("o");
    d.log.Take();
    other.log.Take();

    // Drops the online connection. The event for it comes in the next frame, ahead of those of the
    // room created in the meantime.
    d.service.SetOfflineMode(true);
    EXPECT_TRUE(d.service.OfflineMode());
    EXPECT_FALSE(d.service.Connect("2")) << "no online connection while offline";
    EXPECT_TRUE(d.service.CreateRoom(std::nullopt, Room(4, {{"step", 0}, {"player0-ID", std::monostate{}}})))
        << "in the same frame as the switch";
    d.Frame(Frame);
    EXPECT_EQ(d.log.Take(), (Events{"disconnected " + std::to_string(RoomErrorCode::ClientDisconnected),
                                    "created", "joined"}));
    EXPECT_EQ(server->WithCore([](RoomServiceCore& c) { return c.ConnectionCount(); }), 1u)
        << "the online connection is gone";
    EXPECT_FALSE(d.service.CurrentRoom().name.empty()) << "the service named the room";
    EXPECT_TRUE(d.service.IsMasterClient());
    EXPECT_EQ(d.service.Players(), (std::vector<RoomMember>{{"d", 1}}));
    EXPECT_TRUE(d.service.OtherPlayers().empty());

    Events handled;
    d.service.SetRemoteMethod("GiftReceived",
                              [&](const RemoteCall& call) { handled.push_back(call.sender.id + " gift"); });
    d.service.SetRemoteMethod(
        "ReceiveMessage", [&](const RemoteCall& call) { handled.push_back(call.sender.id + " message"); });
    // The condition "no value" holds for the first write, which claims the seat. The second
    // carries the same condition but finds "d" there and is refused, so RefusedWrites is 1.
    d.service.SetRoomProperties({{"player0-ID", "d"}}, {{"player0-ID", std::monostate{}}});
    d.service.SetRoomProperties({{"player0-ID", "x"}}, {{"player0-ID", std::monostate{}}});
    d.service.CallAll("ReceiveMessage", {"hi", "me"});
    d.service.Call("d", "GiftReceived", {"me"});
    d.Frame(Frame);
    EXPECT_EQ(d.service.RoomProperties().GetString("player0-ID"), "d");
    EXPECT_EQ(d.service.RefusedWrites(), 1u);
    EXPECT_EQ(handled, (Events{"d message", "d gift"}));

    d.service.LeaveRoom();
    d.Frame(Frame);
    // The private service knows no room of this name, so the join fails just as it would online.
    d.service.JoinRoom("elsewhere");
    d.Frame(Frame);
    // Covers three frames: the one with the writes and calls, the one that left the room, and the
    // one with the failed join.
    EXPECT_EQ(d.log.Take(), (Events{"changed {player0-ID: \"d\"}", "failed setRoomProperties 33007",
                                    "call ReceiveMessage from d hi me", "call GiftReceived from d me", "left",
                                    "joinFailed 32758"}))
        << "no lobby or room list events offline";
    EXPECT_TRUE(other.log.events.empty()) << "nothing of the offline room is online";

    // Connect works again at once, and the lobby events show that this is the shared server and
    // not the private one.
    d.service.SetOfflineMode(false);
    EXPECT_TRUE(d.service.Connect("2"));
    d.Frame(Frame);
    EXPECT_EQ(d.log.Take(), (Events{"lobby", "list"}));
}

TEST_F(RoomServiceClientTest, TheResumeTokenIsKeptInThePreferencesAndPresentedAtTheNextRunsConnect) {
    RoomDevice& first = Online("ana");
    // Refers to the first device's own store, which stays valid because that device remains in the
    // deque.
    PreferencesStore& kept = first.context.Preferences();
    const std::string token = kept.GetString(RoomService::PrefsResumeToken, "");
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(kept.GetString(RoomService::PrefsTokenIdentity, ""), "ana");
    first.service.Disconnect();
    RunAll(1);

    // The app starts again: a new device with the preferences the last run left.
    RoomDevice& again = Add("ana");
    // Nothing but the identity and its token is carried over, so these two entries must be enough
    // to reclaim the identity.
    for (auto key : {RoomService::PrefsTokenIdentity, RoomService::PrefsResumeToken})
        again.context.Preferences().SetString(key, kept.GetString(key, ""));
    again.service.Connect("2");
    RunAll(1);
    EXPECT_TRUE(again.service.IsConnected()) << "the identity is still its own";
    EXPECT_EQ(again.context.Preferences().GetString(RoomService::PrefsResumeToken, ""), token);
    again.service.Disconnect();
    RunAll(1);

    // The same identity with empty preferences. Disconnecting does not free it: the server still
    // ties it to the token it gave out.
    RoomDevice& stranger = Online("ana");
    EXPECT_FALSE(stranger.service.IsConnected()) << "without the token the identity is someone else's";
    EXPECT_EQ(stranger.log.events.back(), "disconnected " + std::to_string(RoomErrorCode::IdentityInUse));
}

TEST_F(RoomServiceClientTest, AMemberThatDroppedComesBackToItsClosedRoomWithItsIdentity) {
    RoomDevice& a = Owner("a", "r", Room(2));
    RoomDevice& b = InRoom("b", "r");
    // A closed room refuses newcomers, so the return below works only because the server remembers
    // who b was.
    a.service.SetRoomOpen(false);
    a.service.SetRoomProperties({{"player1-ID", "b"}});
    RunAll(0.1);
    TakeAll();

    b.service.Disconnect();
    RunAll(0.1);
    EXPECT_EQ(a.log.Take(), Events{"gone b"});
    RoomDevice& impostor = Online("b");
    EXPECT_EQ(impostor.log.Take(), Events{"disconnected " + std::to_string(RoomErrorCode::IdentityInUse)})
        << "the seat's identity stays with the device that held it";

    // The device that held the seat still has its token in its preferences, unlike the newcomer
    // above, and so gets its identity back.
    b.service.Connect("2");
    RunAll(0.1);
    b.service.JoinRoom("r");
    RunAll(0.1);
    // The first entry comes from its own Disconnect earlier; the others are the new connection and
    // the return to the room.
    EXPECT_EQ(b.log.Take(), (Events{"disconnected " + std::to_string(RoomErrorCode::ClientDisconnected),
                                    "lobby", "list", "joined"}));
    EXPECT_EQ(b.service.RoomProperties().GetString("player1-ID"), "b");
    EXPECT_EQ(a.log.Take(), Events{"entered b"});
}

TEST_F(RoomServiceClientTest, FailedCreatesAndJoinsReportTheirCodesAndLeaveTheDeviceInTheLobby) {
    RoomDevice& a = Owner("a", "closed", Room(4));
    a.service.SetRoomOpen(false);
    RoomDevice& owner = Online("owner");
    owner.service.CreateRoom("full", Room(1));
    RoomDevice& b = Online("b");
    b.log.Take();

    // Frames run after each request, so an answer arrives before the next request is made and the
    // codes keep the order of the names.
    for (const char* name : {"missing", "closed", "full"}) {
        b.service.JoinRoom(name);
        RunAll(0.1);
    }
    // None of the rooms here has a "game" property at all, so nothing can match 5.
    b.service.JoinRandomRoom({{"game", 5}}, 4);
    RunAll(0.1);
    b.service.CreateRoom("closed", Room(4));
    RunAll(0.1);
    EXPECT_EQ(b.log.Take(), (Events{"joinFailed 32758", "joinFailed 32764",
                                    "joinFailed " + std::to_string(RoomErrorCode::RoomFull),
                                    "joinRandomFailed " + std::to_string(RoomErrorCode::NoRandomMatch),
                                    "createFailed " + std::to_string(RoomErrorCode::RoomNameTaken)}));
    EXPECT_EQ(b.service.CurrentState(), RoomService::State::InLobby);

    RoomDevice& offline = Add("n");
    // A request that can't be sent is reported twice over: false to the caller at once, and an
    // event in the next frame, so listeners see it on the same path as a refusal by the server.
    EXPECT_FALSE(offline.service.CreateRoom("x", Room(2)));
    EXPECT_TRUE(offline.log.events.empty()) << "told in the next frame, not inside the call";
    offline.Frame();
    EXPECT_EQ(offline.log.Take(), Events{"createFailed " + std::to_string(RoomErrorCode::NotConnected)});
}

// A connection whose answers the test writes: the device's requests are kept as they are sent, and the
// test puts the service's answers into the device's inbox.
class ScriptedConnector final : public RoomConnector {
public:
    // Keeps the inbox so that Answer can fill it. A device has to connect before the first Answer,
    // as there is no inbox until then.
    std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) override {
        _inbox = std::move(inbox);
        return std::make_unique<Transport>(*this);
    }
    void Answer(ServerMessage message) {
        _inbox->Push(std::make_shared<const ServerMessage>(std::move(message)));
    }
    // What was sent since the last call: a write by what it writes, anything else by its type.
    std::vector<std::string> TakeSent() {
        std::vector<std::string> sent;
        // The exchange empties the list while reading it, so each request is returned once.
        for (const auto& message : std::exchange(_sent, {})) {
            const auto* write = std::get_if<SetRoomPropertiesRequest>(&message);
            sent.push_back(write ? "write " + ToString(write->properties) : std::string(TypeOf(message)));
        }
        return sent;
    }

private:
    struct Transport final : RoomTransport {
        explicit Transport(ScriptedConnector& connector) : _connector(connector) {}
        // Nothing is answered by itself; a request stays unanswered until the test calls Answer.
        void Send(ClientMessage message) override { _connector._sent.push_back(std::move(message)); }
        void Close() override {}
        ScriptedConnector& _connector;
    };
    std::shared_ptr<RoomInbox> _inbox;
    std::vector<ClientMessage> _sent;
};

// One device in a room of a scripted service, with "other" as the second member. Its frames are a power of
// two of a second long, so that the back-offs end on a frame exactly.
class RefusalTest : public ::testing::Test {
public:
    // A power of two is exact in binary, so adding up ticks brings no rounding and a back-off can
    // be checked to the very frame.
    static constexpr double Tick = 1.0 / 64;

    // Brings the device into the room by answering its requests by hand. Connect comes first,
    // since it opens the inbox, and a frame runs after each batch to deliver it. The room starts
    // with step 0, the value that Write(1) expects, and the setup's own requests and events are
    // discarded at the end.
    void SetUp() override {
        device.service.Connect("2");
        connector->Answer(Welcome{"me", "token"});
        connector->Answer(LobbyEntered{});
        device.Frame(Tick);
        device.service.CreateRoom("table", Room(2));
        RoomSnapshot room;
        room.name = "table";
        room.maxPlayers = 2;
        room.properties = {{"step", 0}};
        room.members = {{"me", 1}, {"other", 2}};
        room.masterClient = "me";
        connector->Answer(JoinedRoom{true, room});
        device.Frame(Tick);
        ASSERT_TRUE(device.service.InRoom());
        connector->TakeSent();
        device.log.Take();
    }
    // A compare-and-set of the next step, as the games write their states.
    void Write(std::int32_t step) {
        // Write(3) sets step to 3 on the condition that it is 2, so several in a row form a chain
        // that only works in order.
        device.service.SetRoomProperties({{"step", step}}, {{"step", step - 1}});
    }
    void Applied(std::int32_t step, const std::string& writer = "me") {
        // Counts up before use, so the first change has number 1 and each later one the next.
        connector->Answer(PropertiesChanged{++sequence, {{"step", step}}, writer});
    }
    // Names no request, so the device must work out from the order of its requests which one was
    // refused.
    void OverTheRate() { connector->Answer(RequestFailed{"", RoomErrorCode::RateLimited, "over the rate"}); }
    // Runs the device's frames for `seconds` of its clock; what it sent meanwhile.
    std::vector<std::string> After(double seconds) {
        // The result also includes requests sent before this call, if nobody has taken them yet.
        device.Frame(seconds);
        return connector->TakeSent();
    }

    // Declared before the device, which is built from it, and destroyed after it.
    std::shared_ptr<ScriptedConnector> connector = std::make_shared<ScriptedConnector>();
    RoomDevice device{"me", connector};
    std::uint64_t sequence = 0;
};

using Sent = std::vector<std::string>;

TEST_F(RefusalTest, ARequestRefusedOverTheRateIsSentAgainAloneAfterABackOffThatDoublesWhileRefusalsGoOn) {
    const double backoff = RoomService::RetryBackoff;
    Write(1);
    Write(2);
    Write(3);
    // Answers come in the order of the requests: this settles the first write, so the refusal that
    // follows belongs to the second.
    Applied(1);
    OverTheRate();  // the second write
    EXPECT_EQ(After(Tick), (Sent{"write {step: 1}", "write {step: 2}", "write {step: 3}"}));
    Write(4);       // made during the back-off: it waits behind the refused ones
    OverTheRate();  // the third write, still on its way when the back-off began
    // The back-off began in the frame just run. One tick before its end nothing may go out,
    // neither the refused writes nor the new one, and the late second refusal has not made it
    // longer.
    EXPECT_EQ(After(backoff - Tick), Sent{});
    EXPECT_TRUE(device.service.BackingOff());
    EXPECT_EQ(After(Tick), Sent{"write {step: 2}"}) << "the oldest refused request goes out alone";

    OverTheRate();  // refused again: twice the back-off
    EXPECT_EQ(After(Tick), Sent{});
    EXPECT_EQ(After(2 * backoff - Tick), Sent{});
    EXPECT_EQ(After(Tick), Sent{"write {step: 2}"});
    // The retry is answered, which ends the back-off and lets the waiting writes go in their
    // original order.
    Applied(2);
    EXPECT_EQ(After(Tick), (Sent{"write {step: 3}", "write {step: 4}"}))
        << "the rest follow once it is answered";
    EXPECT_FALSE(device.service.BackingOff());
    // Step 2 was sent again twice and step 3 once. Step 4 had only been waiting, so its first
    // sending does not count.
    EXPECT_EQ(device.service.RetriedRequests(), 3u);
    Applied(3);
    Applied(4);
    device.Frame(Tick);
    EXPECT_EQ(device.service.RoomProperties().GetInt("step"), 4);
    EXPECT_EQ(device.log.Take(),
              (Events{"changed {step: 1}", "changed {step: 2}", "changed {step: 3}", "changed {step: 4}"}))
        << "a refusal that is sent again is not the listeners' business";

    Write(5);
    OverTheRate();  // the service took requests again in between: the back-off starts over
    // This is the first sending of step 5, made before the frame that brought its refusal. The
    // retry comes a single basic back-off later, not four.
    EXPECT_EQ(After(Tick), Sent{"write {step: 5}"});
    EXPECT_EQ(After(backoff - Tick), Sent{});
    EXPECT_EQ(After(Tick), Sent{"write {step: 5}"});
}

TEST_F(RefusalTest, TheBackOffStopsGrowingAtItsLongest) {
    Write(1);
    device.Frame(Tick);
    connector->TakeSent();
    double backoff = RoomService::RetryBackoff;
    for (int refusal = 0; refusal < 8; ++refusal) {
        OverTheRate();
        EXPECT_EQ(After(Tick), Sent{}) << refusal;
        EXPECT_EQ(After(backoff - Tick), Sent{}) << refusal;
        EXPECT_EQ(After(Tick), Sent{"write {step: 1}"}) << refusal;
        // Follows the expected length: double after each refusal, but never above the maximum.
        backoff = std::min(2 * backoff, RoomService::MaxRetryBackoff);
    }
    // Makes sure that eight refusals were enough to reach the maximum; otherwise the limit would
    // not have been tested.
    EXPECT_EQ(backoff, RoomService::MaxRetryBackoff);
}

// Which request a refusal belongs to, when the service answers in order but names no request or names only
// its type; `sent` is what the device sends again first, once the back-off has passed.
struct RefusalCase {
    // Becomes a part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores and wants no duplicates.
    const char* name;
    std::function<void(RefusalTest&, RoomService&)> requests;
    std::function<void(RefusalTest&)> answers;
    Events events;
    Sent sent;
};

class RefusalCases : public RefusalTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalCases, ARefusalIsTheOldestUnansweredRequestsOfItsKind) {
    const RefusalCase& c = GetParam();
    // The requests go out in one frame and are taken, so that only retries count later. The
    // answers arrive in the next.
    c.requests(*this, device.service);
    device.Frame(Tick);
    connector->TakeSent();
    c.answers(*this);
    device.Frame(Tick);
    EXPECT_EQ(device.log.Take(), c.events);
    // The longest back-off surely covers the first one. The oldest refused request goes out alone
    // and is never answered here, so at most one retry is seen.
    EXPECT_EQ(After(RoomService::MaxRetryBackoff), c.sent);
}

// These strings stand above Cases because variables of one file are initialised in order and the
// table uses their values.
const std::string Bad = std::to_string(RoomErrorCode::BadRequest);
const std::string Large = std::to_string(RoomErrorCode::FrameTooLarge);
const std::string Lost = std::to_string(RoomErrorCode::ExpectedMismatch);

const RefusalCase Cases[] = {
    RefusalCase{"AnUnreadableFrameIsReportedAsTheWriteItWas",
                [](RefusalTest& t, RoomService&) {
                    t.Write(1);
                    t.Write(2);
                },
                [](RefusalTest& t) {
                    // Without a name, the two refusals are matched to the two writes by order.
                    // Neither reason passes with time, so both are reported to the listeners and
                    // nothing is sent again.
                    t.connector->Answer(RequestFailed{"", RoomErrorCode::BadRequest, "not JSON"});
                    t.connector->Answer(RequestFailed{"", RoomErrorCode::FrameTooLarge, "too large"});
                },
                {"failed setRoomProperties " + Bad, "failed setRoomProperties " + Large},
                {}},
    RefusalCase{"ALostCompareAndSetIsReportedAndNotSentAgain",
                [](RefusalTest& t, RoomService&) {
                    t.Write(1);
                    t.Write(2);
                },
                [](RefusalTest& t) {
                    // Settles the first write by its type. The next refusal therefore belongs to
                    // the second, the only one sent again.
                    t.connector->Answer(RequestFailed{"setRoomProperties", RoomErrorCode::ExpectedMismatch,
                                                      "the expected values do not hold"});
                    t.OverTheRate();
                },
                {"failed setRoomProperties " + Lost},
                {"write {step: 2}"}},
    RefusalCase{"AnotherMembersWriteAnswersNoneOfThisDevicesWrites",
                [](RefusalTest& t, RoomService&) { t.Write(1); },
                [](RefusalTest& t) {
                    // The same value as this device's own write, but from another writer, so that
                    // write stays open and takes the refusal that follows.
                    t.Applied(1, "other");
                    t.OverTheRate();
                },
                {"changed {step: 1}"},
                {"write {step: 1}"}},
    RefusalCase{"AnotherMembersFlagsAnswerNoWriteBeforeThem",
                [](RefusalTest& t, RoomService& room) {
                    t.Write(1);
                    room.SetRoomVisible(false);
                },
                [](RefusalTest& t) {
                    // The message does not say who changed the flags. Taking it as the answer to
                    // this device's own request would count the older write as settled too, and
                    // the refusal would miss it.
                    t.connector->Answer(RoomFlagsChanged{++t.sequence, true, false});
                    t.OverTheRate();
                },
                {"flags"},
                {"write {step: 1}"}},
    RefusalCase{"ACallToOneMemberIsAnsweredByTheAnswerOfALaterRequest",
                [](RefusalTest& t, RoomService& room) {
                    room.Call("other", "Gift", {});
                    t.Write(1);
                    t.Write(2);
                },
                [](RefusalTest& t) {
                    // A call to one member brings its sender no answer. But the service works in
                    // order, so an answer to the later write shows that the call is done, and the
                    // refusal falls on step 2.
                    t.Applied(1);
                    t.OverTheRate();
                },
                {"changed {step: 1}"},
                {"write {step: 2}"}},
    RefusalCase{"ANewerWriteAppliedBeforeTheRetryOfAnOlderOneKeepsWhatItWrote",
                [](RefusalTest&, RoomService& room) {
                    room.SetRoomProperties({{"a", 1}, {"b", 1}});
                    room.SetRoomProperties({{"a", 2}});
                    room.SetRoomProperties({{"b", 3}});
                },
                [](RefusalTest& t) {
                    // Refuses the first write, then a is applied as 2, then the third is refused.
                    // The retry of the first drops its a, which would undo the newer value, and
                    // keeps b: 1. The third, b: 3, waits behind it.
                    t.OverTheRate();
                    t.connector->Answer(PropertiesChanged{++t.sequence, {{"a", 2}}, "me"});
                    t.OverTheRate();
                },
                {"changed {a: 2}"},
                {"write {b: 1}"}},
    RefusalCase{"AnOlderWriteThatANewerOneOverwroteWhollyIsNotSentAgain",
                [](RefusalTest&, RoomService& room) {
                    room.SetRoomProperties({{"a", 1}});
                    room.SetRoomProperties({{"a", 2}});
                },
                [](RefusalTest& t) {
                    t.OverTheRate();
                    // The only key of the refused write now has a newer value, so nothing of it is
                    // left to send.
                    t.connector->Answer(PropertiesChanged{++t.sequence, {{"a", 2}}, "me"});
                },
                {"changed {a: 2}"},
                {}},
    RefusalCase{"ACallToEveryMemberIsAnsweredByItsOwnDelivery",
                [](RefusalTest& t, RoomService& room) {
                    room.CallAll("Hello", {});
                    t.Write(1);
                },
                [](RefusalTest& t) {
                    // A call to all also comes back to its sender, and that delivery is its
                    // answer. The refusal then belongs to the write after it.
                    t.connector->Answer(RemoteCall{"Hello", {}, {"me", 1}});
                    t.OverTheRate();
                },
                {"call Hello from me"},
                {"write {step: 1}"}}};

std::string CaseName(const ::testing::TestParamInfo<RefusalCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalCases, ::testing::ValuesIn(Cases), CaseName);

}  // namespace
}  // namespace cardroom
