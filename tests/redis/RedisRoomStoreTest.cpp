// Rooms kept in a real Redis and served by several room servers at once, over real loopback sockets.
#include "RedisProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <thread>

#include "Network/TransportErrorCode.h"
#include "Play.h"
#include "PlaySession.h"
#include "RedisRoomStore.h"
#include "server/WirePeer.h"

namespace cardroom {
namespace {

using test::NodeProcess;
using test::RedisProcess;
using test::TestServer;
using test::WirePeer;

// The compare-and-set cases further down count on this table's exact size, so a new key or a
// longer value here shifts their limits. "step" starts at 0 because the first compare-and-set of a
// game expects 0, and it stays out of the lobby list so that tests can tell hidden keys from
// listed ones.
RoomOptions GameRoom(std::int32_t maxPlayers) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.initialProperties = {{"game", 3}, {"speed", 0}, {"step", 0}};
    o.lobbyProperties = {"game", "speed"};
    return o;
}

// The test's own store: one standalone Redis, or a cluster of three primaries.
enum class Store { Standalone, Cluster };

class RedisRooms : public ::testing::Test {
public:
    // Asked when the store is first needed rather than in a constructor, where a virtual call
    // would not reach the derived fixture's answer.
    virtual bool Clustered() const { return false; }

    // The store setting of every node (the store starts with the first use).
    std::string StoreUrl() {
        // Later calls find one of the two already set and give the same store again, which is what
        // makes nodes created at different times share their rooms.
        if (!redis && servers.empty()) {
            if (Clustered())
                servers = test::StartCluster();
            else
                redis = std::make_unique<RedisProcess>();
        }
        if (redis) return "redis://" + redis->Address();
        std::string url = "redis://";
        // The comma goes before each address but the first, so three primaries give one scheme
        // followed by three addresses.
        for (std::size_t i = 0; i < servers.size(); ++i) url += (i ? "," : "") + servers[i]->Address();
        return url;
    }
    // The command on every server of the store.
    void Cli(const std::string& command) {
        // StoreUrl fills either `redis` or `servers`, so one of these two lines does the work;
        // before its first call neither sends anything.
        if (redis) redis->Cli(command);
        for (auto& server : servers) server->Cli(command);
    }
    // Every server of the store.
    std::vector<RedisProcess*> Every() {
        // The pointers are borrowed from the fixture, which keeps owning the servers. Before
        // StoreUrl has run the result is empty.
        if (redis) return {redis.get()};
        std::vector<RedisProcess*> every;
        for (auto& server : servers) every.push_back(server.get());
        return every;
    }
    // The server that holds the key: the one that does not send its readers elsewhere.
    RedisProcess& Holding(const std::string& key) {
        // In a cluster, a primary that does not own the key's slot answers MOVED, which redis-cli
        // prints instead of following unless given -c. A standalone server has no slots to send
        // readers to, so it is returned at once.
        for (RedisProcess* server : Every())
            if (server->Cli("EXISTS '" + key + "'").find("MOVED") == std::string::npos) return *server;
        // ADD_FAILURE marks the test failed but goes on, and a reference must still be returned,
        // hence the first server. That needs the store to have been started.
        ADD_FAILURE() << "no server holds " << key;
        return *Every().front();
    }
    // Stops the servers (with SIGTERM each writes its append-only file out, and a cluster primary its
    // nodes.conf; SIGKILL ends them at once, as a crash of Redis would) and starts them again on their
    // ports, in their folders.
    void Restart(const std::vector<RedisProcess*>& which, int signal = SIGTERM) {
        // All are down before the first comes back, so a restart of the whole store is a real
        // outage and not a rolling one. Kill waits for the process to end, so its port and
        // append-only file are free when Start takes them up again.
        for (RedisProcess* server : which) server->Kill(signal);
        for (RedisProcess* server : which) {
            server->Start();
            EXPECT_TRUE(server->Running()) << server->Address() << " did not start again";
        }
    }

    // Nodes sharing the test's Redis.
    void Nodes(std::size_t count) {
        // The limits are copied into the settings here, so a test that wants its own must set them
        // before this call. Further calls add nodes after those already there.
        for (std::size_t i = 0; i < count; ++i) {
            auto settings = TestServer::Settings();
            settings.store = StoreUrl();
            settings.limits = limits;
            nodes.push_back(std::make_unique<TestServer>(settings));
        }
    }
    // Two games of four devices, spread over the first two nodes, as the simulator plays them.
    sim::PlayOptions TwoGamesOfFourDevicesOnTwoNodes() const {
        // Reads the first two nodes' URLs, so Nodes(2) has to come first.
        sim::PlayOptions options;
        options.Seats = 4;
        options.Devices = 4;
        options.Games = 2;
        options.Server = nodes[0]->url + "," + nodes[1]->url;
        options.MessagesPerSecond = 100;
        return options;
    }
    // The node is an index into `nodes`, so a server run as a process of its own is not reachable
    // this way; tests build a WirePeer on its URL instead.
    std::unique_ptr<WirePeer> Peer(const std::string& id, std::size_t node) {
        auto peer = std::make_unique<WirePeer>(*io, nodes[node]->url);
        peer->ConnectAs(id);
        return peer;
    }
    // A room with these members, member i on node i mod the nodes; everyone has seen everyone enter.
    std::vector<std::unique_ptr<WirePeer>> Room(const std::string& name, const std::vector<std::string>& ids,
                                                RoomOptions options = GameRoom(4)) {
        std::vector<std::unique_ptr<WirePeer>> peers;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // With two nodes, members a, b and c land on nodes 0, 1 and 0, so a room of three has
            // both a pair on one node and pairs across nodes. The first id makes the room and is
            // thereby its first master client.
            peers.push_back(Peer(ids[i], i % nodes.size()));
            if (i == 0)
                peers.back()->Create(name, options);
            else
                peers.back()->Join(name);
        }
        // A member is told of those who enter after it, hence j from i + 1: with four members the
        // waits number 3, 2, 1 and 0. Without them a test's first write could race the last
        // entries.
        for (std::size_t i = 0; i < peers.size(); ++i)
            for (std::size_t j = i + 1; j < peers.size(); ++j) peers[i]->Await<PlayerEntered>();
        return peers;
    }

    // Everything the peer receives up to and with the first message `last` accepts.
    static std::vector<ServerMessagePtr> Until(WirePeer& peer,
                                               const std::function<bool(const ServerMessage&)>& last) {
        // When the connection ends first, the messages so far are still returned, so the caller's
        // own checks run on them and the test fails with more to read.
        std::vector<ServerMessagePtr> seen;
        while (auto message = peer.Next()) {
            seen.push_back(message);
            if (last(*message)) return seen;
        }
        ADD_FAILURE() << "the connection ended first";
        return seen;
    }
    static bool IsChangeOf(const ServerMessage& m, const std::string& key) {
        // get_if gives null for any other kind of message, so the test for the key is reached for
        // property changes alone.
        const auto* changed = std::get_if<PropertiesChanged>(&m);
        return changed && changed->changes.Contains(key);
    }

    // A failed test shows what the nodes logged, which tells where the store lost its way.
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the nodes and their logs
        // are still there to read.
        if (!HasFailure()) return;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            for (const auto& line : nodes[i]->Log()) std::cerr << "node " << i << ": " << line << "\n";
    }

    RoomServiceLimits limits = TestServer::Settings().limits;  // of the nodes made after it is set
    // Either this or `servers` is set, never both; StoreUrl chooses by Clustered().
    std::unique_ptr<RedisProcess> redis;
    std::vector<std::unique_ptr<RedisProcess>> servers;
    std::shared_ptr<WebSocketIo> io = std::make_shared<WebSocketIo>(2);
    // Declared last and so destroyed first: the nodes shut down while the store they talk to is
    // still running.
    std::vector<std::unique_ptr<TestServer>> nodes;
};

// The suite runs on a standalone Redis and on a three-primary cluster.
class RedisRoomStoreTest : public RedisRooms, public ::testing::WithParamInterface<Store> {
protected:
    bool Clustered() const override { return GetParam() == Store::Cluster; }
};

// Each TEST_P of the suite runs once per value, and the last argument turns the value into the end
// of the test's name, which Google Test wants made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Stores, RedisRoomStoreTest, ::testing::Values(Store::Standalone, Store::Cluster),
                         [](const auto& p) {
                             return std::string(p.param == Store::Cluster ? "Cluster" : "Standalone");
                         });

TEST_P(RedisRoomStoreTest, TwoWritersOnTwoNodesRacingACompareAndSetHaveExactlyOneAppliedAndBothSeeItOnce) {
    Nodes(2);
    auto room = Room("race", {"a", "b"});
    // Both requests are sent before either answer is read, and both expect step 0, so whichever
    // the store takes second finds step at 1 and is refused.
    room[0]->Send(SetRoomPropertiesRequest{{{"step", 1}, {"state", 1}}, {{"step", 0}}});
    room[1]->Send(SetRoomPropertiesRequest{{{"step", 1}, {"state", 2}}, {{"step", 0}}});
    const std::vector<std::string> ids{"a", "b"};
    // What each writer saw until its own write's fate and a marker written after the first one knew its own.
    std::vector<std::vector<ServerMessagePtr>> seen(2);
    // A writer knows its fate from a refusal or from a "state" change bearing its own id. The
    // other's change does not count: the loser may see the winner's change before its own refusal
    // comes.
    const auto fateOf = [&](std::size_t i) {
        return [&, i](const ServerMessage& m) {
            const auto* changed = std::get_if<PropertiesChanged>(&m);
            return std::holds_alternative<RequestFailed>(m) ||
                   (changed && changed->changes.Contains("state") && changed->writer == ids[i]);
        };
    };
    seen[0] = Until(*room[0], fateOf(0));
    // Sent once a's fate is known, by which time the race is decided whichever way it went: a won,
    // or a was refused because b's write was in. So the marker follows the winning change in the
    // room's order, and a member that has seen the marker should have seen the winner too.
    room[0]->Send(SetRoomPropertiesRequest{{{"marker", true}}, {}});
    for (std::size_t i = 0; i < 2; ++i) {
        // Member a's fate was already read by Until above, so it waits for the marker alone.
        // Member b waits for both, in whichever order its refusal and the marker reach it.
        bool fate = i == 0, marker = false;
        while (!fate || !marker) {
            auto message = room[i]->Next();
            if (!message) break;
            seen[i].push_back(message);
            fate = fate || fateOf(i)(*message);
            marker = marker || IsChangeOf(*message, "marker");
        }
        // Takes in whatever else was delivered, so that a change sent twice shows up as a second
        // entry in the count below.
        const auto after = room[i]->Sync();
        seen[i].insert(seen[i].end(), after.begin(), after.end());
    }
    std::size_t refused = 0;
    std::vector<PropertiesChanged> winners;
    for (std::size_t i = 0; i < 2; ++i) {
        for (const auto& f : WirePeer::Only<RequestFailed>(seen[i])) {
            EXPECT_EQ(f.code, RoomErrorCode::ExpectedMismatch);
            ++refused;
        }
        std::vector<PropertiesChanged> states;
        // The marker arrives as a PropertiesChanged too, so the changes are narrowed to those that
        // carry "state".
        for (const auto& c : WirePeer::Only<PropertiesChanged>(seen[i]))
            if (c.changes.Contains("state")) states.push_back(c);
        // An assertion rather than an expectation, because the next line takes the first element.
        ASSERT_EQ(states.size(), 1u) << "member " << ids[i];
        winners.push_back(states[0]);
    }
    EXPECT_EQ(refused, 1u);
    // The same sequence and contents at both members mean that both nodes passed on one and the
    // same change, not two that look alike.
    EXPECT_EQ(winners[0].sequence, winners[1].sequence);
    EXPECT_EQ(winners[0].changes, winners[1].changes);
    // Ties the value to its writer: a wrote state 1 and b wrote 2, so a change that names one and
    // carries the other's value fails here.
    EXPECT_EQ(winners[0].changes.GetInt("state"), winners[0].writer == "a" ? 1 : 2);
    // Added up over the nodes, since either may have taken the winning write. The sum also shows
    // that a node does not count a write it merely passes on from the other.
    std::uint64_t applied = 0, lost = 0;
    for (const auto& node : nodes) {
        applied += node->server.Stats().appliedWrites;
        lost += node->server.Stats().refusedWrites;
    }
    EXPECT_EQ(applied, 2u);  // the race's winner and the marker
    EXPECT_EQ(lost, 1u);
}

TEST_P(RedisRoomStoreTest, MembersOnThreeNodesSeeEveryChangeOnceInTheSameOrderWhileAllWriteAtOnce) {
    Nodes(3);
    // Four members on three nodes: a and d share node 0, while b and c have one each, so the order
    // is compared both within a node and across nodes.
    auto room = Room("order", {"a", "b", "c", "d"});
    ExpectOneOrderOfConcurrentWrites(room, 30);
}

TEST_P(RedisRoomStoreTest, AMemberJoinsByNameOnAnotherNodeAndSeesTheRoomAsItsMakerLeftIt) {
    Nodes(2);
    auto maker = Peer("maker", 0);
    maker->Create("pair", GameRoom(2));
    maker->Send(SetRoomPropertiesRequest{{{"step", 1}}, {{"step", 0}}});
    // The write is known to be applied before the other member joins, so the joined room must
    // already show step 1.
    maker->Await<PropertiesChanged>();
    auto other = Peer("other", 1);
    const JoinedRoom joined = other->Join("pair");
    EXPECT_FALSE(joined.created);
    EXPECT_EQ(joined.room.masterClient, "maker");
    EXPECT_EQ(joined.room.properties.GetInt("step"), 1);
    // Stops the test on a wrong count, as the next lines index both members.
    ASSERT_EQ(joined.room.members.size(), 2u);
    EXPECT_EQ(joined.room.members[0].id, "maker");
    EXPECT_EQ(joined.room.members[1].id, "other");
    EXPECT_EQ(joined.room.sequence, 3u);  // the maker's entry, its write, this entry
    EXPECT_EQ(maker->Await<PlayerEntered>().member.id, "other");
}

// One reason to refuse a join. The maker's room is named "room" in each case; `room` is the name
// the joiner asks for, `places` the maker's maxPlayers, and `code` the refusal expected.
struct JoinRefusal {
    const char* name;
    std::int32_t places;
    bool closed;
    std::string room;
    std::int32_t code;
};

class RedisJoinRefusalTest : public RedisRooms, public ::testing::WithParamInterface<JoinRefusal> {};

TEST_P(RedisJoinRefusalTest, AJoinOnAnotherNodeIsRefusedAsOnTheMakersOwn) {
    Nodes(2);
    auto maker = Peer("maker", 0);
    maker->Create("room", GameRoom(GetParam().places));
    if (GetParam().closed) {
        // The first flag is left unset and the second, false, closes the room. Waiting for the
        // change to come back makes sure that the room is closed before the joiner asks on the
        // other node.
        maker->Send(SetRoomFlagsRequest{std::nullopt, false});
        maker->Await<RoomFlagsChanged>();
    }
    auto joiner = Peer("joiner", 1);
    joiner->Send(JoinRoomRequest{GetParam().room});
    const auto failed = joiner->Await<RequestFailed>();
    EXPECT_EQ(failed.code, GetParam().code) << failed.message;
}

// "Full" needs no third member: with one place, the maker fills the room by itself.
INSTANTIATE_TEST_SUITE_P(Cases, RedisJoinRefusalTest,
                         ::testing::Values(JoinRefusal{"NoSuchRoom", 2, false, "elsewhere",
                                                       RoomErrorCode::RoomDoesNotExist},
                                           JoinRefusal{"Closed", 2, true, "room", RoomErrorCode::RoomClosed},
                                           JoinRefusal{"Full", 1, false, "room", RoomErrorCode::RoomFull}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_P(RedisRoomStoreTest, ANameTakenOnOneNodeIsTakenOnEvery) {
    Nodes(2);
    Peer("first", 0)->Create("mine");
    auto second = Peer("second", 1);
    // The name was taken through node 0 and is asked for on node 1, so the refusal has to come
    // from what the nodes share.
    second->Send(CreateRoomRequest{"mine", {}});
    EXPECT_EQ(second->Await<RequestFailed>().code, RoomErrorCode::RoomNameTaken);
}

// One write and its outcome. A null value in `changes` removes the key; a null value in `expected`
// demands that the key be absent.
struct CompareAndSet {
    const char* name;
    PropertyTable changes;
    PropertyTable expected;
    std::int32_t refusal;  // 0: applied
};

class RedisCompareAndSetTest : public RedisRooms, public ::testing::WithParamInterface<CompareAndSet> {};

// The room holds game, speed and step (25 bytes; game and speed, 17 of them, lobby-visible) and may hold five
// keys and 40 bytes, 24 of them lobby-visible; the marker written after the case takes a key and 7 bytes.
TEST_P(RedisCompareAndSetTest, AWriteOnOneNodeIsCheckedAndAppliedInTheStoreAsEveryNodeSeesIt) {
    // Set before Nodes, which copies them into the settings of both nodes.
    limits.maxKeysPerRoom = 5;
    limits.maxBytesPerRoom = 40;
    limits.maxLobbyBytesPerRoom = 24;
    Nodes(2);
    auto room = Room("cas", {"writer", "reader"});
    room[0]->Send(SetRoomPropertiesRequest{GetParam().changes, GetParam().expected});
    room[0]->Send(SetRoomPropertiesRequest{{{"marker", true}}, {}});
    // A model of the room kept by hand: it starts from the initial table, takes the case's write
    // if that is applied, then the marker, and is compared with the room at the end.
    PropertyTable after = GameRoom(4).initialProperties;
    // In a refused case the reader is not asked about the write here. Its first property change
    // further down has to be the marker, which shows that the refused write was not passed on.
    if (GetParam().refusal) {
        EXPECT_EQ(room[0]->Await<RequestFailed>().code, GetParam().refusal);
    } else {
        const auto seen = room[1]->Await<PropertiesChanged>();
        EXPECT_EQ(seen.writer, "writer");
        EXPECT_EQ(seen.changes, GetParam().changes);
        for (const auto& [key, value] : GetParam().changes)
            IsNull(value) ? after.Remove(key) : after.Set(key, value);
    }
    // The next write goes through, so the refused one left the room's counts as they were.
    EXPECT_TRUE(room[1]->Await<PropertiesChanged>().changes.Contains("marker"));
    after.Set("marker", true);
    // A newcomer is handed the whole table, so this compares the room as it is stored, not the sum
    // of the changes that the reader saw.
    EXPECT_EQ(Peer("late", 1)->Join("cas").room.properties, after);
}

// An integer counts 4 bytes besides its key, so step takes 8 and speed 9. Three new one-letter
// keys make 25 + 15 = 40 bytes, just allowed, but 6 keys against 5. Removing step while adding two
// leaves 4 keys, and the marker is the fifth. A 30-letter step passes 40 by itself with the 17
// bytes beside it. A 12-letter speed makes at least 8 + 5 + 12 = 25 lobby bytes against 24, though
// the room as a whole stays under 40, so it is the lobby limit that refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedisCompareAndSetTest,
    ::testing::Values(
        CompareAndSet{"ExpectedValueHeld", {{"step", 1}}, {{"step", 0}}, 0},
        CompareAndSet{"ExpectedValueStale", {{"step", 1}}, {{"step", 5}}, RoomErrorCode::ExpectedMismatch},
        CompareAndSet{"ExpectedAbsentAndAbsent", {{"x", 1}}, {{"x", PropertyValue{}}}, 0},
        CompareAndSet{"ExpectedAbsentButHeld",
                      {{"x", 1}},
                      {{"game", PropertyValue{}}},
                      RoomErrorCode::ExpectedMismatch},
        CompareAndSet{"OneKeyTooMany", {{"a", 1}, {"b", 1}, {"c", 1}}, {}, RoomErrorCode::BadRequest},
        CompareAndSet{"ARemovedKeyMakesRoom", {{"a", 1}, {"b", 1}, {"step", PropertyValue{}}}, {}, 0},
        CompareAndSet{"TooManyBytes", {{"step", std::string(30, 's')}}, {}, RoomErrorCode::BadRequest},
        CompareAndSet{"TooManyLobbyBytes", {{"speed", std::string(12, 's')}}, {}, RoomErrorCode::BadRequest},
        CompareAndSet{"ALobbyValueWithinItsShare", {{"speed", std::string(6, 's')}}, {}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Room-list updates until one whose entry of the room passes `check`.
RoomInfo AwaitListed(WirePeer& peer, const std::string& name,
                     const std::function<bool(const RoomInfo&)>& check) {
    // Updates about other rooms, or about this one before it passes the check, are read and
    // dropped, so a caller can wait for a state without knowing how many updates lead to it.
    for (;;) {
        const auto update = peer.Await<RoomListUpdate>();
        // A full list may rightly be empty when there are no rooms, so an empty update counts as a
        // failed wait only if it is not marked full. Without this way out the loop would spin on a
        // lost connection.
        if (update.rooms.empty() && update.removed.empty() && !update.full)
            return {};  // nothing came (failed)
        for (const auto& room : update.rooms)
            if (room.name == name && check(room)) return room;
    }
}

// Counts a room as gone when an update names it as removed; a full list that merely lacks it does
// not end the wait.
bool AwaitUnlisted(WirePeer& peer, const std::string& name) {
    for (;;) {
        const auto update = peer.Await<RoomListUpdate>();
        for (const auto& removed : update.removed)
            if (removed == name) return true;
        // Checked after the search, with the same sign of a failed wait as in AwaitListed.
        if (update.rooms.empty() && update.removed.empty() && !update.full) return false;
    }
}

TEST_P(RedisRoomStoreTest, TheRoomListOnOneNodeShowsRoomsOfEveryNodeAsTheyFillAndEnd) {
    Nodes(2);
    // Connected before the room is made and on the node that neither player uses, so what it sees
    // has crossed from node 0.
    auto watcher = Peer("watcher", 1);
    auto maker = Peer("maker", 0);
    maker->Create("listed", GameRoom(2));
    const RoomInfo made =
        AwaitListed(*watcher, "listed", [](const RoomInfo& r) { return r.playerCount == 1; });
    EXPECT_EQ(made.maxPlayers, 2);
    EXPECT_EQ(made.properties.GetInt("game"), 3);
    EXPECT_FALSE(made.properties.Contains("step"));  // not lobby-visible
    auto joiner = Peer("joiner", 0);
    joiner->Join("listed");
    AwaitListed(*watcher, "listed", [](const RoomInfo& r) { return r.playerCount == 2; });
    // With both members gone the room is empty and ends, which the watcher must hear of as a
    // removal.
    maker->Send(LeaveRoomRequest{});
    joiner->Send(LeaveRoomRequest{});
    EXPECT_TRUE(AwaitUnlisted(*watcher, "listed"));
}

TEST_P(RedisRoomStoreTest, ALobbyVisibleWriteOnOneNodeReachesTheRoomListOfAnother) {
    Nodes(2);
    auto watcher = Peer("watcher", 1);
    auto maker = Peer("maker", 0);
    maker->Create("speedy", GameRoom(2));
    // The room has to be listed before the write, so that the later waits are met by the write and
    // not by the room's first listing.
    AwaitListed(*watcher, "speedy", [](const RoomInfo&) { return true; });
    maker->Send(SetRoomPropertiesRequest{{{"step", 1}, {"speed", 2}}, {{"step", 0}}});
    // Game is still 3 in the entry that brings speed 2, so an update carries the room's whole
    // lobby table and not just the changed key.
    EXPECT_EQ(
        AwaitListed(*watcher, "speedy", [](const RoomInfo& r) { return r.properties.GetInt("speed") == 2; })
            .properties.GetInt("game"),
        3);
    // A null value removes the key, and the list on the other node must drop it too, not keep the
    // last value.
    maker->Send(SetRoomPropertiesRequest{{{"speed", PropertyValue{}}}, {}});
    AwaitListed(*watcher, "speedy", [](const RoomInfo& r) { return !r.properties.Contains("speed"); });
}

TEST_P(RedisRoomStoreTest, JoinRandomOnOneNodeFindsAnOpenRoomOfAnotherAndNeverAFullOne) {
    Nodes(2);
    auto maker = Peer("maker", 0);
    maker->Create("random", GameRoom(2));
    auto seeker = Peer("seeker", 1);
    // News of the room takes time to reach node 1; a random join sent before that could be refused
    // for want of a match.
    AwaitListed(*seeker, "random", [](const RoomInfo&) { return true; });
    seeker->Send(JoinRandomRoomRequest{{{"game", 3}}, 0});
    EXPECT_EQ(seeker->Await<JoinedRoom>().room.name, "random");
    auto late = Peer("late", 1);
    // Waits until node 1 shows two of two places taken, so that the refusal below is about a full
    // room and not about stale news.
    AwaitListed(*late, "random", [](const RoomInfo& r) { return r.playerCount == 2; });
    late->Send(JoinRandomRoomRequest{{{"game", 3}}, 0});
    EXPECT_EQ(late->Await<RequestFailed>().code, RoomErrorCode::NoRandomMatch);
}

TEST_P(RedisRoomStoreTest, RemoteCallsReachMembersOnEveryNodeWithTheirSenderStamped) {
    Nodes(2);
    auto room = Room("calls", {"a", "b", "c"});
    // An empty target means the whole room, the sender included: the loop awaits the call at a as
    // well.
    room[0]->Send(RemoteCallRequest{"Chat", {"hello"}, ""});
    for (auto& peer : room) {
        const auto call = peer->Await<RemoteCall>();
        EXPECT_EQ(call.method, "Chat");
        EXPECT_EQ(call.sender.id, "a");
    }
    // c sits on node 0 and b on node 1, so a call to a single member crosses nodes here.
    room[2]->Send(RemoteCallRequest{"Gift", {"300_hamburger"}, "b"});
    EXPECT_EQ(room[1]->Await<RemoteCall>().sender.id, "c");
    room[0]->Send(RemoteCallRequest{"Gift", {"x"}, "nobody"});
    EXPECT_EQ(room[0]->Await<RequestFailed>().code, RoomErrorCode::NoSuchMember);
}

TEST_P(RedisRoomStoreTest, TheMasterClientMovesToTheLongestPresentMemberWhenTheMasterDropsOnItsNode) {
    Nodes(2);
    auto room = Room("master", {"a", "b", "c"});
    // Cuts the connection without a leave request, which is why the members are told that a
    // dropped.
    room[0]->Abort();
    // b is on the other node and c on the one that a dropped from, so the local and the remote
    // path are both checked.
    for (std::size_t i : {1u, 2u}) {
        const auto left = room[i]->Await<PlayerLeft>();
        EXPECT_EQ(left.member.id, "a");
        EXPECT_TRUE(left.dropped);
        const auto switched = room[i]->Await<MasterClientSwitched>();
        EXPECT_EQ(switched.master.id, "b");
        // The departure and the switch hold neighbouring places in the room's order, so no other
        // change may come between them.
        EXPECT_EQ(switched.sequence, left.sequence + 1);
    }
}

// A compare-and-set on "step" as a device writes it: sent again while the store is out of reach (33018);
// the change of that step, whoever won it (an attempt whose answer was lost may have been applied).
PropertiesChanged WriteStep(WirePeer& writer, std::int32_t step) {
    bool again = true;
    while (again) {
        again = false;
        // Sending again is harmless because the write expects the old step. If the first attempt
        // was applied and its answer lost, the second is refused as a mismatch, while the change
        // from the first still comes and ends the wait.
        writer.Send(SetRoomPropertiesRequest{{{"step", step + 1}}, {{"step", step}}});
        while (auto message = writer.Next()) {
            const auto* failed = std::get_if<RequestFailed>(message.get());
            // Other refusals, such as a mismatch when the other member won, are passed over, since
            // the change that caused them is still to come.
            if (failed && failed->code == RoomErrorCode::StoreUnavailable) {
                again = true;
                break;
            }
            const auto* changed = std::get_if<PropertiesChanged>(message.get());
            if (changed && changed->changes.GetInt("step") == step + 1) return *changed;
        }
    }
    // Reached when the connection ended before the step came, as `again` is then still false.
    ADD_FAILURE() << "step " << step + 1 << " never came";
    return {};
}

// Two members on two nodes write steps in turn across a restart of `which` (the servers the fixture's
// Restart stops): each step reaches both once, in order, and Redis kept every step.
void ExpectStepsOnceInOrderAcross(RedisRooms& rooms,
                                  const std::function<std::vector<RedisProcess*>()>& which) {
    rooms.Nodes(2);
    auto room = rooms.Room("restart", {"a", "b"});
    const auto first = WriteStep(*room[0], 0);
    EXPECT_EQ(room[1]->Await<PropertiesChanged>().sequence, first.sequence);
    // The servers are looked up now rather than passed in, because finding the one that holds the
    // room's key needs the room to exist.
    rooms.Restart(which());
    const auto second = WriteStep(*room[1], 1);
    EXPECT_EQ(second.writer, "b");
    EXPECT_EQ(second.sequence, first.sequence + 1);
    // a's next property change must be the second step. A repeat of the first after the restart,
    // or a gap, would give another sequence.
    const auto secondAtA = room[0]->Await<PropertiesChanged>();
    EXPECT_EQ(secondAtA.sequence, second.sequence);
    const auto third = WriteStep(*room[0], 2);
    EXPECT_EQ(third.sequence, first.sequence + 2);
    EXPECT_EQ(room[1]->Await<PropertiesChanged>().sequence, third.sequence);
    // The answer to a later request comes with no property change before it, so no step was
    // delivered twice.
    for (auto& peer : room) EXPECT_TRUE(WirePeer::Only<PropertiesChanged>(peer->Sync()).empty());
    const std::string meta = server::RedisRoomKey("1", "restart") + "meta";
    // Asked of the server that holds the key, as another primary would answer MOVED instead of the
    // number. The stored sequence must equal the last one delivered, so nothing was written
    // unseen.
    EXPECT_EQ(rooms.Holding(meta).Cli("HGET " + meta + " seq"), std::to_string(third.sequence));
}

TEST_P(RedisRoomStoreTest, AGameGoesOnAcrossARedisRestartWithEveryMemberSeeingEveryStepOnceInOrder) {
    ExpectStepsOnceInOrderAcross(*this, [this] { return Every(); });
}

// For tests that make sense on a cluster alone; they are plain TEST_F and run once, without the
// store parameter.
class RedisClusterRooms : public RedisRooms {
protected:
    bool Clustered() const override { return true; }
};

TEST_F(RedisClusterRooms, AGameGoesOnAcrossARestartOfTheClusterPrimaryHoldingItsRoomAlone) {
    // The room name in the key has to match the one that ExpectStepsOnceInOrderAcross makes, or
    // the lookup picks whichever primary owns some other slot.
    ExpectStepsOnceInOrderAcross(*this, [this] {
        return std::vector<RedisProcess*>{&Holding(server::RedisRoomKey("1", "restart") + "meta")};
    });
}

// Joins as a client that lost its server would: again while the room still counts the member as served by
// its old node (33004, until that node's lease runs out).
JoinedRoom Rejoin(WirePeer& peer, const std::string& room) {
    // Each try waits for its answer before the next is sent, so the loop is paced by the server's
    // replies. Any refusal other than the identity being in use fails the test and gives back an
    // empty JoinedRoom, as a lost connection does.
    for (;;) {
        peer.Send(JoinRoomRequest{room});
        auto message = peer.Next();
        while (message && !std::holds_alternative<JoinedRoom>(*message) &&
               !std::holds_alternative<RequestFailed>(*message))
            message = peer.Next();  // the lobby's room list
        if (!message) return {};
        if (const auto* joined = std::get_if<JoinedRoom>(message.get())) return *joined;
        const auto& failed = std::get<RequestFailed>(*message);
        if (failed.code != RoomErrorCode::IdentityInUse) {
            ADD_FAILURE() << "the join was refused: " << failed.message;
            return {};
        }
    }
}

TEST_P(RedisRoomStoreTest, WhenANodeDiesItsMembersCountAsDroppedOnceItsLeaseRunsOutAndTheMasterMoves) {
    Nodes(1);
    // A process of its own, as a node inside the test could not be killed without ending the test
    // too.
    auto lost = NodeProcess(StoreUrl());
    auto a = std::make_unique<WirePeer>(*io, lost->url);
    a->ConnectAs("a");
    a->Create("lease", GameRoom(4));
    auto b = Peer("b", 0);
    b->Join("lease");
    auto c = Peer("c", 0);
    c->Join("lease");
    b->Await<PlayerEntered>();
    // SIGKILL leaves the node no chance to say goodbye for its member, so b and c can learn of the
    // drop only from the lease running out.
    lost->Kill(SIGKILL);
    for (auto* peer : {b.get(), c.get()}) {
        const auto left = peer->Await<PlayerLeft>();
        EXPECT_EQ(left.member.id, "a");
        EXPECT_TRUE(left.dropped);
        EXPECT_EQ(peer->Await<MasterClientSwitched>().master.id, "b");
    }
}

TEST_P(RedisRoomStoreTest, AMemberWhoseNodeIsKilledMidGameComesBackThroughAnotherNodeToTheRoomAsItWent) {
    Nodes(1);
    auto lost = NodeProcess(StoreUrl());
    auto a = std::make_unique<WirePeer>(*io, lost->url);
    // The welcome is kept for its resume token, which proves on the other node that the returning
    // client is the same a.
    const Welcome welcome = a->ConnectAs("a");
    a->Create("failover", GameRoom(2));
    a->Send(SetRoomPropertiesRequest{{{"player0-ID", "a"}}, {}});
    a->Await<PropertiesChanged>();
    auto b = Peer("b", 0);
    b->Join("failover");
    lost->Kill(SIGKILL);
    // The room has two places; waiting for the drop makes sure that a's is counted free, and that
    // the next write really falls in its absence.
    EXPECT_TRUE(b->Await<PlayerLeft>().dropped);
    ASSERT_EQ(WriteStep(*b, 0).writer, "b");  // a change while a is away
    // Only the holder of the identity's token takes it up on another node.
    auto impostor = std::make_unique<WirePeer>(*io, nodes[0]->url);
    // The same id with an empty token. It must be refused even though the node that served a is
    // dead.
    impostor->Send(ConnectRequest{"1", "a", ""});
    EXPECT_EQ(impostor->Await<RequestFailed>().code, RoomErrorCode::IdentityInUse);
    auto back = std::make_unique<WirePeer>(*io, nodes[0]->url);
    EXPECT_EQ(back->ConnectAs("a", welcome.resumeToken).resumeToken, welcome.resumeToken);
    const JoinedRoom joined = Rejoin(*back, "failover");
    EXPECT_EQ(joined.room.properties.GetString("player0-ID"), "a");
    EXPECT_EQ(joined.room.properties.GetInt("step"), 1);
    EXPECT_EQ(b->Await<PlayerEntered>().member.id, "a");
    const auto next = WriteStep(*b, 1);
    EXPECT_EQ(back->Await<PropertiesChanged>().sequence, next.sequence);
    // The sequence handed over at the join and the next change adjoin, so the returning member
    // neither misses a change nor sees one twice.
    EXPECT_EQ(next.sequence, joined.room.sequence + 1);
}

TEST_P(RedisRoomStoreTest, ANodeStoppedWithSigtermLetsItsMembersGoAtOnceSoThatTheyRejoinElsewhere) {
    Nodes(1);
    auto stopping = NodeProcess(StoreUrl());
    auto a = std::make_unique<WirePeer>(*io, stopping->url);
    const Welcome welcome = a->ConnectAs("a");
    a->Create("moving", GameRoom(2));
    auto b = Peer("b", 0);
    b->Join("moving");
    // Kill returns once the process has ended, so the farewell read next was sent before the node
    // went down.
    stopping->Kill(SIGTERM);
    const auto farewell = a->Await<Disconnected>();
    EXPECT_EQ(farewell.code, RoomErrorCode::ServerShuttingDown);
    EXPECT_NE(farewell.message.find("connect to another server"), std::string::npos) << farewell.message;
    EXPECT_TRUE(b->Await<PlayerLeft>().dropped);
    auto back = std::make_unique<WirePeer>(*io, nodes[0]->url);
    back->ConnectAs("a", welcome.resumeToken);
    // A single request, not Rejoin: a refusal because the old node still counted as serving a
    // would fail the test here.
    back->Send(JoinRoomRequest{"moving"});
    EXPECT_EQ(back->Await<JoinedRoom>().room.members.size(), 2u);  // no wait for a lease
}

TEST_P(RedisRoomStoreTest, ANodeWhoseSubscriptionBrokeCatchesUpFromTheLogWithoutSkippingOrRepeating) {
    Nodes(2);
    auto room = Room("blip", {"a", "b"});
    constexpr int Writes = 40;
    // Node 0's subscription is cut while node 1 writes: what it missed comes from the room's log.
    Cli("CLIENT KILL TYPE pubsub");
    // Each write carries its own number, so a skipped, repeated or reordered change shows at the
    // exact place it happened.
    for (int n = 0; n < Writes; ++n) room[1]->Send(SetRoomPropertiesRequest{{{"n", n}}, {}});
    std::uint64_t sequence = 0;
    for (int n = 0; n < Writes; ++n) {
        const auto change = room[0]->Await<PropertiesChanged>();
        EXPECT_EQ(change.changes.GetInt("n"), n);
        // 0 stands for no change seen yet; the first one has no predecessor to be compared with.
        if (sequence != 0) {
            EXPECT_EQ(change.sequence, sequence + 1);
        }
        sequence = change.sequence;
    }
    // Nothing more comes before the answer to a later request.
    const auto rest = room[0]->Sync();
    EXPECT_TRUE(WirePeer::Only<PropertiesChanged>(rest).empty());
    // Proves that the subscription was really cut. Without it the test could pass with the log
    // never needed.
    EXPECT_GE(nodes[0]->LogLinesWith("redis subscriber: lost"), 1u);
}

// Indexed by the enumerator's number, so the names must stand in the enum's order, and a new game
// needs its name added here before it joins the suite.
std::string GameCaseName(const ::testing::TestParamInfo<GameName>& info) {
    static const char* const names[] = {"Sevens", "Tablanet", "MauMau", "CrazyEights", "Remi"};
    return names[static_cast<int>(info.param)];
}

class RedisGamesTest : public RedisRooms, public ::testing::WithParamInterface<GameName> {};

TEST_P(RedisGamesTest, FourDevicesSpreadOverTwoNodesPlayWholeGamesAndAgree) {
    Nodes(2);
    const sim::PlayGame* game = sim::FindPlayGame(GetParam());
    // Stops here on a game that is not found, as the pointer is dereferenced below.
    ASSERT_NE(game, nullptr);
    sim::PlayOptions options = TwoGamesOfFourDevicesOnTwoNodes();
    const auto result = sim::Play(*game, options);
    EXPECT_EQ(result.Failure, "");
    EXPECT_EQ(result.GamesCompleted, 2);
    EXPECT_TRUE(result.Agreed) << sim::Explain(result);
    EXPECT_EQ(result.Errors, 0) << sim::Explain(result);
    for (const auto& node : nodes) EXPECT_GT(node->server.Stats().deliveries, 0u);  // both nodes served
}

INSTANTIATE_TEST_SUITE_P(Games, RedisGamesTest,
                         ::testing::Values(GameName::Sdm, GameName::Tbl, GameName::Mau, GameName::Cre,
                                           GameName::Rem),
                         GameCaseName);

// The room's changes as the first device's trace writes them, counted, so that a test can act in the middle
// of a run.
class CountedTrace : public std::streambuf {
public:
    // True once `lines` changes came, false when none came for a long while.
    bool AwaitLines(std::size_t lines) {
        // The condition is checked before waiting, so lines that came earlier count too.
        std::unique_lock lock(_lock);
        return _grew.wait_for(lock, std::chrono::seconds(60), [&] { return _lines >= lines; });
    }
    std::size_t Lines() {
        std::lock_guard lock(_lock);
        return _lines;
    }

protected:
    // The buffer has no room of its own, so a single character written to the stream lands here.
    // Returning eof would mean failure and put the stream into an error state, hence not_eof for
    // that value.
    int overflow(int c) override {
        if (c == '\n') Counted(1);
        return c == traits_type::eof() ? traits_type::not_eof(c) : c;
    }
    // Whole strings come this way. Their text is counted and thrown away, and n is returned so
    // that the stream takes it all as written.
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        Counted(static_cast<std::size_t>(std::count(text, text + n, '\n')));
        return n;
    }

private:
    // Called on the thread that plays, while the test's thread waits or reads the count, so the
    // lock guards both sides. Text without a line break returns before taking it.
    void Counted(std::size_t lines) {
        if (lines == 0) return;
        std::lock_guard lock(_lock);
        _lines += lines;
        _grew.notify_all();
    }
    std::mutex _lock;
    std::condition_variable _grew;
    std::size_t _lines = 0;
};

// redis-cli writes one key per line when its output is a pipe, and an empty line when there are
// none; dropping empty lines turns that into no keys.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

enum class Restarted { Every, RoomsPrimary };

// `signal` and `leasesLost` have defaults, so most cases leave them out. They are filled by
// position: a case that loses its leases has to spell out SIGTERM before the true.
struct RestartCase {
    const char* name;
    Store store;
    Restarted restarted;
    GameName game;
    int signal = SIGTERM;
    // Redis comes back without the nodes' leases, as after an outage longer than a lease.
    bool leasesLost = false;
};

// Google Test finds this by its name and argument type and prints the case by name; otherwise it
// would dump the struct's bytes.
void PrintTo(const RestartCase& c, std::ostream* out) {
    *out << c.name;
}

class RedisRestartGamesTest : public RedisRooms, public ::testing::WithParamInterface<RestartCase> {
public:
    bool Clustered() const override { return GetParam().store == Store::Cluster; }
};

TEST_P(RedisRestartGamesTest, FourDevicesOnTwoNodesFinishTheirGamesAndAgreeWhenRedisRestartsMidGame) {
    Nodes(2);
    const sim::PlayGame* game = sim::FindPlayGame(GetParam().game);
    ASSERT_NE(game, nullptr);
    // Declared before the playing thread starts and still alive when it is joined, since that
    // thread writes through it.
    CountedTrace counted;
    std::ostream trace(&counted);
    sim::PlayOptions options = TwoGamesOfFourDevicesOnTwoNodes();
    options.Trace = &trace;
    // The room stands still while the cluster's primaries come back and agree on their slots (seconds).
    options.StallWallSeconds = 30;
    sim::PlayResult result;
    // Play blocks until the games are over, so it runs beside the test, which is then free to
    // restart Redis. `result` is not read until after the join.
    std::thread play([&] { result = sim::Play(*game, options); });
    // Well into the first game: the room made, the seats taken, the deal written and some moves played.
    const bool midGame = counted.AwaitLines(30);
    if (midGame) {
        std::vector<RedisProcess*> restarted = Every();
        if (GetParam().restarted == Restarted::RoomsPrimary) {
            restarted.clear();
            // KEYS looks only at the server it is sent to, so each primary is asked in turn for
            // the simulator's rooms.
            for (RedisProcess* server : Every())
                if (server->Cli("KEYS '*sim-*'").find("sim-") != std::string::npos)
                    restarted.push_back(server);
            EXPECT_EQ(restarted.size(), 1u) << "the room's keys are on one primary";
        }
        Restart(restarted, GetParam().signal);
        // Done once the servers are back, and on each of them, as KEYS and DEL act on one server's
        // own keys. Deleting the leases stands in for an outage that outlasts them, without the
        // wait.
        if (GetParam().leasesLost)
            for (RedisProcess* server : restarted)
                for (const auto& lease : LinesOf(server->Cli("KEYS 'cardroom:{node:*}:lease'")))
                    server->Cli("DEL '" + lease + "'");
    }
    // Taken after the restart is complete, so the later comparison shows that the game moved on
    // with the restarted store.
    const std::size_t atRestart = counted.Lines();
    // The join comes before the assertion on midGame, as leaving the test with the thread still
    // joinable would end the whole program.
    play.join();
    ASSERT_TRUE(midGame) << "the run did not get far enough";
    EXPECT_EQ(result.Failure, "");
    EXPECT_EQ(result.GamesCompleted, 2);
    EXPECT_TRUE(result.Agreed) << sim::Explain(result);
    EXPECT_EQ(result.Errors, 0) << sim::Explain(result);
    EXPECT_GT(counted.Lines(), atRestart) << "nothing changed after the restart";
    // Both nodes lived throughout: neither may count the other's members as gone, whatever Redis lost.
    for (const auto& node : nodes) EXPECT_EQ(node->LogLinesWith("is gone"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedisRestartGamesTest,
    ::testing::Values(
        RestartCase{"StandaloneTablanet", Store::Standalone, Restarted::Every, GameName::Tbl},
        RestartCase{"ClusterTablanet", Store::Cluster, Restarted::Every, GameName::Tbl},
        RestartCase{"ClusterSevens", Store::Cluster, Restarted::Every, GameName::Sdm},
        RestartCase{"ClusterMauMau", Store::Cluster, Restarted::Every, GameName::Mau},
        RestartCase{"ClusterCrazyEights", Store::Cluster, Restarted::Every, GameName::Cre},
        RestartCase{"ClusterRemi", Store::Cluster, Restarted::Every, GameName::Rem},
        RestartCase{"ClusterRoomsPrimaryTablanet", Store::Cluster, Restarted::RoomsPrimary, GameName::Tbl},
        RestartCase{"ClusterRoomsPrimaryRemi", Store::Cluster, Restarted::RoomsPrimary, GameName::Rem},
        RestartCase{"StandaloneKilledTablanet", Store::Standalone, Restarted::Every, GameName::Tbl, SIGKILL},
        RestartCase{"StandaloneLeasesLostTablanet", Store::Standalone, Restarted::Every, GameName::Tbl,
                    SIGTERM, true},
        RestartCase{"ClusterKilledTablanet", Store::Cluster, Restarted::Every, GameName::Tbl, SIGKILL}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace cardroom
