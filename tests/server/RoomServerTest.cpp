// The room service's semantics as clients see them over real loopback sockets to a running server.
#include "RoomServer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "Network/TransportErrorCode.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::TestServer;
using test::WirePeer;

// "step" goes into the room's properties but not into `lobbyProperties`, so members see it and the
// room list does not. The room list test compares the listed table exactly and relies on this
// split.
RoomOptions GameRoom(std::int32_t game, std::int32_t speed, std::int32_t maxPlayers) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.initialProperties = {{"game", game}, {"speed", speed}, {"step", 0}};
    o.lobbyProperties = {"game", "speed"};
    return o;
}

// Gives each test a fresh server, so room names, identities, counters and log lines start from
// nothing and tests may reuse "room" or "a". Stats and log counts can therefore be compared with
// exact numbers.
class RoomServerTest : public ::testing::Test {
protected:
    // A connected peer of its own identity.
    std::unique_ptr<WirePeer> Peer(const std::string& id) {
        // The peer is connected when it is returned, but its welcome is dropped here. A test that
        // needs the resume token builds its `WirePeer` by hand and keeps what `ConnectAs` returns.
        auto peer = std::make_unique<WirePeer>(*io, server.url);
        peer->ConnectAs(id);
        return peer;
    }
    // A room with these members, the first its creator; everyone has seen everyone enter.
    std::vector<std::unique_ptr<WirePeer>> Room(const std::string& name, std::vector<std::string> ids,
                                                RoomOptions options = GameRoom(3, 0, 4)) {
        std::vector<std::unique_ptr<WirePeer>> peers;
        // One at a time, so the order of `ids` is the order of joining. Tests of the master client
        // and of the member list count on that.
        for (const auto& id : ids) {
            peers.push_back(Peer(id));
            if (peers.size() == 1)
                peers.back()->Create(name, options);
            else
                peers.back()->Join(name);
        }
        // A member is told of those who join after it: with a, b and c, a awaits two arrivals, b
        // one and c none. Taking them here means that a later wait for `PlayerEntered` in a test
        // gets a new arrival, not one from the setup.
        for (std::size_t i = 0; i < peers.size(); ++i)
            for (std::size_t j = i + 1; j < peers.size(); ++j) peers[i]->Await<PlayerEntered>();
        return peers;
    }

    // Declared before the server, so it is destroyed after it. Peers are locals of the test body
    // and are gone before either.
    std::shared_ptr<WebSocketIo> io = std::make_shared<WebSocketIo>(2);
    TestServer server;
};

// ---- Compare-and-set ----

TEST_F(RoomServerTest, TwoWritersRacingACompareAndSetOnTheSameStepHaveExactlyOneAppliedAndBothSeeItOnce) {
    auto room = Room("race", {"a", "b"});
    // Sent together: the server takes them in some order, and only the first one's expectation holds.
    room[0]->Send(SetRoomPropertiesRequest{{{"step", 1}, {"state", 1}}, {{"step", 0}}});
    // Nothing is awaited between the two sends. They travel on separate connections, so either may
    // arrive first, and the test has to hold for both outcomes.
    room[1]->Send(SetRoomPropertiesRequest{{{"step", 1}, {"state", 2}}, {{"step", 0}}});
    std::map<std::string, std::vector<PropertiesChanged>> seen;
    std::vector<RequestFailed> refused;
    // Changes are kept apart by peer, because both must have seen the same one. Refusals go into
    // one list, because the loser is not known beforehand and there must be one in total.
    for (auto* peer : {room[0].get(), room[1].get()}) {
        const auto messages = peer->Sync();
        seen[peer == room[0].get() ? "a" : "b"] = WirePeer::Only<PropertiesChanged>(messages);
        for (const auto& f : WirePeer::Only<RequestFailed>(messages)) refused.push_back(f);
    }
    ASSERT_EQ(seen["a"].size(), 1u);
    ASSERT_EQ(seen["b"].size(), 1u);
    EXPECT_EQ(seen["a"][0].sequence, seen["b"][0].sequence);
    EXPECT_EQ(seen["a"][0].changes, seen["b"][0].changes);
    const std::string winner = seen["a"][0].writer;
    // Each writer sent its own "state", 1 from a and 2 from b. The value must fit the named
    // writer, so a change that mixed the two writes would show up here.
    EXPECT_EQ(seen["a"][0].changes.GetInt("state"), winner == "a" ? 1 : 2);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].code, RoomErrorCode::ExpectedMismatch);
    EXPECT_EQ(server.server.Stats().appliedWrites, 1u);
    EXPECT_EQ(server.server.Stats().refusedWrites, 1u);
}

// One case: the properties the room starts with, and whether a write expecting "seat" to be null
// is applied to it.
struct NullExpectation {
    const char* name;
    PropertyTable initial;
    bool applied;
};

class NullExpectedTest : public RoomServerTest, public ::testing::WithParamInterface<NullExpectation> {};

// `std::monostate` is the null. A room holding only "step" has no "seat", so the write is applied:
// b sees one change and a gets no refusal. With "seat" at "z" it is the reverse, no change and one
// refusal.
TEST_P(NullExpectedTest, AnExpectedNullHoldsExactlyForAnAbsentKey) {
    RoomOptions options = GameRoom(3, 0, 4);
    // Replaces the whole table `GameRoom` made, so the room holds the keys of the case and no
    // others.
    options.initialProperties = GetParam().initial;
    auto room = Room("nulls", {"a", "b"}, options);
    room[0]->Send(SetRoomPropertiesRequest{{{"seat", "a"}}, {{"seat", std::monostate{}}}});
    const auto refusals = WirePeer::Only<RequestFailed>(room[0]->Sync());  // the write is handled by now
    // Must come after a's sync. If b synced first, its answer could overtake a's write, and the
    // change would be missed in the case where it is applied.
    const auto changes = WirePeer::Only<PropertiesChanged>(room[1]->Sync());
    EXPECT_EQ(changes.size(), GetParam().applied ? 1u : 0u);
    EXPECT_EQ(refusals.size(), GetParam().applied ? 0u : 1u);
}

// The last argument names each case after its `name`, which GoogleTest requires to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, NullExpectedTest,
                         ::testing::Values(NullExpectation{"Absent", {{"step", 0}}, true},
                                           NullExpectation{"Present", {{"seat", "z"}}, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RoomServerTest, EveryMemberSeesEveryChangeOnceInTheSameOrderWhileAllWriteAtOnce) {
    auto room = Room("order", {"a", "b", "c", "d"});
    ExpectOneOrderOfConcurrentWrites(room, 40);
}

// ---- Joining ----

struct JoinFailure {
    const char* name;
    RoomOptions options;
    // The name the joiner asks for. The owner's room is "room" in each case, so any other name
    // asks for a missing one.
    const char* join;
    std::int32_t code;
};

class JoinFailureTest : public RoomServerTest, public ::testing::WithParamInterface<JoinFailure> {};

TEST_P(JoinFailureTest, AJoinThatCannotSucceedIsRefusedWithItsCode) {
    auto owner = Peer("owner");
    owner->Create("room", GetParam().options);
    auto joiner = Peer("joiner");
    joiner->Send(JoinRoomRequest{GetParam().join});
    const auto failed = joiner->Await<RequestFailed>();
    EXPECT_EQ(failed.request, "joinRoom");
    EXPECT_EQ(failed.code, GetParam().code);
    // The joiner already has its refusal, so the attempt is over when the owner syncs. A refused
    // join must not have been announced to the members.
    EXPECT_TRUE(WirePeer::Only<PlayerEntered>(owner->Sync()).empty());
}

RoomOptions Closed() {
    RoomOptions o = GameRoom(3, 0, 4);
    o.isOpen = false;
    return o;
}

// "Full" needs no extra peer: with a maximum of 1, the owner fills the room by creating it.
INSTANTIATE_TEST_SUITE_P(
    Rooms, JoinFailureTest,
    ::testing::Values(JoinFailure{"Missing", GameRoom(3, 0, 4), "elsewhere", RoomErrorCode::RoomDoesNotExist},
                      JoinFailure{"Full", GameRoom(3, 0, 1), "room", RoomErrorCode::RoomFull},
                      JoinFailure{"Closed", Closed(), "room", RoomErrorCode::RoomClosed}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RoomServerTest, JoinRandomFindsTheRoomWhoseGameSpeedAndMaximumMatchOrFailsWithItsCode) {
    auto other = Peer("other");
    // Differs from the fitting room in its game alone. Speed and maximum are the same, so the
    // seeker can only be kept out of it by the game.
    other->Create("other-game", GameRoom(4, 1, 2));
    auto fitting = Peer("fitting");
    fitting->Create("fitting", GameRoom(3, 1, 2));
    auto seeker = Peer("seeker");
    seeker->Send(JoinRandomRoomRequest{{{"game", 3}, {"speed", 1}}, 2});
    EXPECT_EQ(seeker->Await<JoinedRoom>().room.name, "fitting");

    auto late = Peer("late");
    late->Send(JoinRandomRoomRequest{{{"game", 3}, {"speed", 1}}, 2});  // now full
    EXPECT_EQ(late->Await<RequestFailed>().code, RoomErrorCode::NoRandomMatch);
    // "other-game" has this game and speed and one free place, but its maximum is 2, not 4. The
    // maximum alone rules it out. The same connection asks again, as a refusal leaves it usable.
    late->Send(JoinRandomRoomRequest{{{"game", 4}, {"speed", 1}}, 4});  // another maximum
    EXPECT_EQ(late->Await<RequestFailed>().code, RoomErrorCode::NoRandomMatch);
}

// ---- The room list ----

TEST_F(RoomServerTest, TheLobbySeesEachListedRoomWithItsCountMaximumAndLobbyPropertiesAsItChanges) {
    // Enters while there is no room, so the creation has to reach it as an update.
    auto watcher = Peer("watcher");
    auto owner = Peer("owner");
    owner->Create("listed", GameRoom(3, 2, 4));
    auto added = watcher->Await<RoomListUpdate>();
    ASSERT_EQ(added.rooms.size(), 1u);
    EXPECT_EQ(added.rooms[0].name, "listed");
    EXPECT_EQ(added.rooms[0].playerCount, 1);
    EXPECT_EQ(added.rooms[0].maxPlayers, 4);
    EXPECT_EQ(added.rooms[0].properties, (PropertyTable{{"game", 3}, {"speed", 2}})) << "lobby keys only";

    auto guest = Peer("guest");
    guest->Join("listed");
    // `at` throws on an empty list, so an update without the room fails the test instead of
    // reading past the end.
    EXPECT_EQ(watcher->Await<RoomListUpdate>().rooms.at(0).playerCount, 2);

    auto hidden = Peer("hidden");
    RoomOptions invisible = GameRoom(3, 2, 4);
    invisible.isVisible = false;
    hidden->Create("hidden", invisible);
    // Sends the connect request itself and then reads the list it is given on entry. That list is
    // full and already has the guest counted, whereas the watcher learned of both by updates.
    auto late = std::make_unique<WirePeer>(*io, server.url);
    late->Send(ConnectRequest{"1", "late", ""});
    const auto whole = late->Await<RoomListUpdate>();
    EXPECT_TRUE(whole.full);
    ASSERT_EQ(whole.rooms.size(), 1u) << "the invisible room is not listed";
    EXPECT_EQ(whole.rooms[0].playerCount, 2);

    owner->Send(LeaveRoomRequest{});
    guest->Send(LeaveRoomRequest{});
    std::set<std::string> removed;
    // Two departures may come as more than one update, such as the count falling to 1 and then the
    // removal. Updates that remove nothing are passed over.
    while (removed.empty()) {
        const auto update = watcher->Await<RoomListUpdate>();
        removed.insert(update.removed.begin(), update.removed.end());
    }
    EXPECT_EQ(removed, std::set<std::string>{"listed"});
}

// ---- Members, master client, calls ----

TEST_F(RoomServerTest, MembersSeeEachOtherEnterAndLeaveAndADropIsMarked) {
    auto room = Room("presence", {"a", "b"});
    auto c = Peer("c");
    const auto joined = c->Join("presence");
    ASSERT_EQ(joined.room.members.size(), 3u);
    // Members are listed in the order they joined, so the newcomer is last.
    EXPECT_EQ(joined.room.members[2].id, "c");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(room[i]->Await<PlayerEntered>().member.id, "c");

    c->Send(LeaveRoomRequest{});
    c->Await<LeftRoom>();
    const auto left = room[0]->Await<PlayerLeft>();
    EXPECT_EQ(left.member.id, "c");
    EXPECT_FALSE(left.dropped);

    // Ends the connection without a leave request. That is what sets `dropped`, which was false
    // when c left by asking.
    room[1]->Abort();
    const auto dropped = room[0]->Await<PlayerLeft>();
    EXPECT_EQ(dropped.member.id, "b");
    EXPECT_TRUE(dropped.dropped);
}

TEST_F(RoomServerTest, TheMasterClientPassesToTheLongestPresentMemberOnLeaveAndOnRequest) {
    auto room = Room("masters", {"a", "b", "c"});
    room[0]->Send(LeaveRoomRequest{});
    // The creator a was master. b joined before c, so b follows, and both who remain are told.
    for (int i = 1; i < 3; ++i) EXPECT_EQ(room[i]->Await<MasterClientSwitched>().master.id, "b");

    // c names itself while b is master. Only the master may pass the role on, so the same request
    // succeeds when b sends it.
    room[2]->Send(SetMasterClientRequest{"c"});
    EXPECT_EQ(room[2]->Await<RequestFailed>().code, RoomErrorCode::NotMasterClient);
    room[1]->Send(SetMasterClientRequest{"c"});
    for (int i = 1; i < 3; ++i) EXPECT_EQ(room[i]->Await<MasterClientSwitched>().master.id, "c");
}

TEST_F(RoomServerTest, ACallToAllReachesEveryoneAndACallToOneOnlyThatMemberBothWithTheRealSender) {
    auto room = Room("calls", {"a", "b", "c"});
    // An empty target means everyone, the sender included: the loop expects the call at b too.
    room[1]->Send(RemoteCallRequest{"Deal", {"1", "two"}, ""});
    for (auto& peer : room) {
        const auto call = peer->Await<RemoteCall>();
        EXPECT_EQ(call.method, "Deal");
        EXPECT_EQ(call.arguments, (StringArray{"1", "two"}));
        EXPECT_EQ(call.sender.id, "b");
    }
    room[2]->Send(RemoteCallRequest{"Whisper", {}, "a"});
    const auto whisper = room[0]->Await<RemoteCall>();
    EXPECT_EQ(whisper.method, "Whisper");
    EXPECT_EQ(whisper.sender.id, "c");
    // a has the whisper by now, so the server has handled it, and a stray copy would show in these
    // syncs. Not even c, who sent it, gets one.
    for (int i = 1; i < 3; ++i) EXPECT_TRUE(WirePeer::Only<RemoteCall>(room[i]->Sync()).empty());
}

TEST_F(RoomServerTest, ARoomIsRemovedWhenItsLastMemberLeaves) {
    auto room = Room("short-lived", {"a", "b"});
    room[0]->Send(LeaveRoomRequest{});
    room[1]->Send(LeaveRoomRequest{});
    room[1]->Await<LeftRoom>();
    // Either leave may be handled first. Waiting on both connections makes sure that both are done
    // before the rooms are counted.
    room[0]->Sync();
    EXPECT_EQ(server.server.Stats().rooms, 0u);
    auto late = Peer("late");
    late->Send(JoinRoomRequest{"short-lived"});
    EXPECT_EQ(late->Await<RequestFailed>().code, RoomErrorCode::RoomDoesNotExist);
    EXPECT_EQ(server.LogLinesWith("room short-lived created"), 1u);
    EXPECT_EQ(server.LogLinesWith("room short-lived removed"), 1u);
}

// ---- Identity ----

TEST_F(RoomServerTest, ADroppedMembersPlaceWaitsForItNobodyElseTakesItAndItsTokenBringsItBack) {
    auto keeper = Peer("keeper");
    keeper->Create("table", GameRoom(3, 0, 2));
    auto player = std::make_unique<WirePeer>(*io, server.url);
    const auto welcome = player->ConnectAs("player");
    player->Join("table");
    // Takes the first arrival, so that the wait at the end of the test can only be met by the
    // return.
    keeper->Await<PlayerEntered>();
    keeper->Send(SetRoomPropertiesRequest{{{"player1-ID", "player"}}, {}});
    // The player has seen the write before its connection drops, so the write is surely in the
    // room by then.
    player->Await<PropertiesChanged>();
    player->Abort();
    EXPECT_TRUE(keeper->Await<PlayerLeft>().dropped);
    // Written while the player is away. Reading 5 after the return shows that the snapshot is the
    // room's current state and not the one the player left.
    keeper->Send(SetRoomPropertiesRequest{{{"step", 5}}, {}});

    auto stranger = Peer("stranger");
    stranger->Send(JoinRoomRequest{"table"});
    // One of the two places has no connection behind it, yet the room counts as full.
    EXPECT_EQ(stranger->Await<RequestFailed>().code, RoomErrorCode::RoomFull) << "the place is held";
    auto thief = std::make_unique<WirePeer>(*io, server.url);
    // The identity stays reserved after the drop: without the token it is refused, though no live
    // connection holds it.
    thief->Send(ConnectRequest{"1", "player", ""});
    EXPECT_EQ(thief->Await<RequestFailed>().code, RoomErrorCode::IdentityInUse);

    auto back = std::make_unique<WirePeer>(*io, server.url);
    // Resuming keeps the token as it was, so the same one serves for another return.
    EXPECT_EQ(back->ConnectAs("player", welcome.resumeToken).resumeToken, welcome.resumeToken);
    const auto rejoined = back->Join("table");
    EXPECT_EQ(rejoined.room.properties.GetInt("step"), 5);
    EXPECT_EQ(rejoined.room.properties.GetString("player1-ID"), "player");
    EXPECT_EQ(keeper->Await<PlayerEntered>().member.id, "player");
}

TEST_F(RoomServerTest, TwoPlayersWhoseConnectionsBlinkTogetherFindTheirTableWaiting) {
    std::vector<std::unique_ptr<WirePeer>> players;
    std::vector<std::string> tokens;
    for (const char* id : {"a", "b"}) {
        players.push_back(std::make_unique<WirePeer>(*io, server.url));
        tokens.push_back(players.back()->ConnectAs(id).resumeToken);
    }
    players[0]->Create("table", GameRoom(3, 0, 2));
    players[1]->Join("table");
    players[0]->Send(SetRoomPropertiesRequest{{{"step", 9}}, {}});
    // Makes sure the step is 9 before either connection drops. A room made anew would start at 0,
    // so the 9 read later proves it is the same room.
    players[1]->Await<PropertiesChanged>();
    for (auto& p : players) p->Abort();

    auto stranger = Peer("stranger");
    stranger->Send(JoinRoomRequest{"table"});
    EXPECT_EQ(stranger->Await<RequestFailed>().code, RoomErrorCode::RoomFull)
        << "the empty room waits, its places held";
    for (std::size_t i = 0; i < players.size(); ++i) {
        auto back = std::make_unique<WirePeer>(*io, server.url);
        back->ConnectAs(i == 0 ? "a" : "b", tokens[i]);
        EXPECT_EQ(back->Join("table").room.properties.GetInt("step"), 9);
        // Keeps the returned connection alive past this turn of the loop. Otherwise a would be
        // gone again when b comes back.
        players[i] = std::move(back);
    }
}

TEST_F(RoomServerTest, ALiveIdentityIsTakenOnlyWithItsTokenAndTheOldConnectionIsToldAndClosed) {
    auto first = std::make_unique<WirePeer>(*io, server.url);
    const auto welcome = first->ConnectAs("me");
    auto second = std::make_unique<WirePeer>(*io, server.url);
    second->Send(ConnectRequest{"1", "me", "not-the-token"});
    EXPECT_EQ(second->Await<RequestFailed>().code, RoomErrorCode::IdentityInUse);
    // Sent on the connection that was just refused: a wrong token does not end it, and the right
    // one then takes the identity over from the live connection.
    second->Send(ConnectRequest{"1", "me", welcome.resumeToken});
    second->Await<Welcome>();
    EXPECT_EQ(first->Await<Disconnected>().code, RoomErrorCode::ConnectionReplaced);
    EXPECT_TRUE(first->WaitClosed());
}

// ---- The server itself ----

TEST_F(RoomServerTest, StoppingTellsEveryConnectionAndClosesItWithAClosingHandshake) {
    auto a = Peer("a");
    auto b = Peer("b");
    // Puts b in a room while a stays in the lobby, so the stop is checked for a connection of each
    // kind.
    b->Create("r");
    server.server.Stop();
    for (auto* peer : {a.get(), b.get()}) {
        EXPECT_EQ(peer->Await<Disconnected>().code, RoomErrorCode::ServerShuttingDown);
        const auto reason = peer->WaitClosed();
        // Checked before it is read, since there is no reason to look at if the connection never
        // closed.
        ASSERT_TRUE(reason);
        EXPECT_NE(reason->find("server shutting down"), std::string::npos) << *reason;
    }
    EXPECT_FALSE(server.server.Running());
}

TEST_F(RoomServerTest, TheLogHasALineForEachConnectionRoomAndRefusal) {
    {
        auto a = Peer("a");
        a->Create("logged");
        // a is the master here, so the refusal comes from naming someone who is not in the room.
        a->Send(SetMasterClientRequest{"nobody"});
        a->Await<RequestFailed>();
        a->Close();
        a->WaitClosed();
    }
    auto b = Peer("b");
    b->Sync();
    EXPECT_EQ(server.LogLinesWith("room logged created"), 1u);
    EXPECT_EQ(server.LogLinesWith("refused setMasterClient"), 1u);
    // a's is the first connection to this test's server. The space after the number keeps
    // connection 10 and the like from matching. At least two, because other lines may name the
    // connection as well.
    EXPECT_GE(server.LogLinesWith("connection 1 "), 2u) << "opened, and ended";
}

}  // namespace
}  // namespace cardroom
