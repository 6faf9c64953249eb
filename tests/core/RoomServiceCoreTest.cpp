/*
 * Exercises the room service core in memory, without a network: scripted peers send requests into
 * a core, and the checks read what each peer received and what the core then holds. A typical test
 * makes peers through the shared helper, clears their inboxes so that setup traffic does not
 * count, sends one or more requests and compares events, refusal codes and room state. Requests
 * take effect in the order they are sent, so a race is written as two sends in a row. Time moves
 * when a test passes seconds by hand, which lets windows and timeouts be checked one second before
 * their end and at it. Tables of cases cover expected values, failed joins, random matching and
 * size limits, and each case there builds a core of its own.
 */
#include "RoomService/RoomServiceCore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "RoomCorePeers.h"
#include "RoomService/CoreRoom.h"
#include "RoomService/RoomErrorCode.h"
#include "RoomService/RoomStore.h"

namespace cardroom {
namespace {

using test::CorePeer;
using test::CorePeers;

// Builds a room with three kinds of key, which the list and matching tests rely on: "game" and
// "speed" are set and shown in the lobby, "step" is set but hidden from it, and "player0-Country"
// is shown but not yet set. The null "player0-ID" is not stored, so the key counts as absent from
// the start.
RoomOptions GameRoom(std::int32_t game, std::int32_t speed, std::int32_t maxPlayers) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.initialProperties = {{"game", game}, {"speed", speed}, {"step", 0}, {"player0-ID", std::monostate{}}};
    o.lobbyProperties = {"player0-Country", "game", "speed"};
    return o;
}

class RoomServiceCoreTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no room or identity carries over from one
    // to the next. A test that needs other limits calls net.Reset with its options before it makes
    // its first peer.
    CorePeers net;
};

// ---- Compare-and-set ----

TEST_F(RoomServiceCoreTest, TwoWritersRacingACompareAndSetOnTheSameStepHaveExactlyOneApplied) {
    // Peers made without naming a version belong to "2", which is why lookups in the core use
    // FindRoom("2", ...).
    CorePeer& a = net.Create("a", "r", GameRoom(3, 0, 2));
    CorePeer& b = net.Join("b", "r");
    // Creating and joining already produced events; without clearing them the counts below would
    // include setup traffic.
    net.ClearAll();
    // Both writes expect step 0. The first finds 0 and sets it to 1, so the second compares its 0
    // with 1 and fails as a whole: its "state" 2 is not stored either.
    net.Send(a, SetRoomPropertiesRequest{{{"step", 1}, {"state", 1}}, {{"step", 0}}});
    net.Send(b, SetRoomPropertiesRequest{{{"step", 1}, {"state", 2}}, {{"step", 0}}});

    // The writer hears of its own change through the same event as the others, and the refused
    // peer also receives the winning change, so both end up with state 1.
    for (CorePeer* peer : {&a, &b}) {
        const auto changes = peer->All<PropertiesChanged>();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].changes.GetInt("state"), 1);
        EXPECT_EQ(changes[0].writer, "a");
    }
    EXPECT_TRUE(a.Refusals("setRoomProperties").empty());
    // The refusal goes to the losing writer alone; the other members are not told that a second
    // write was tried.
    EXPECT_EQ(b.Refusals("setRoomProperties"), std::vector<std::int32_t>{RoomErrorCode::ExpectedMismatch});
    EXPECT_EQ(net.core->FindRoom("2", "r")->properties.GetInt("state"), 1);
    EXPECT_EQ(net.core->Stats().refusedWrites, 1u);
    EXPECT_EQ(net.core->Stats().appliedWrites, 1u);
}

struct ExpectationCase {
    // Becomes the suffix of the generated test's name, so it must be unique within the table and
    // hold nothing but letters, digits and underscores, as GoogleTest demands.
    const char* name;
    PropertyTable room;
    // Compared key by key with the room before the write; a null here means that the key must be
    // absent.
    PropertyTable expected;
    bool applied;
};

class ExpectedValuesTest : public ::testing::TestWithParam<ExpectationCase> {};

// Writes the same two keys in each case, so the expected table alone decides the outcome. "x" is
// in none of the starting tables, which makes a partly applied write visible.
TEST_P(ExpectedValuesTest, AWriteIsAppliedExactlyWhenEveryExpectedValueHolds) {
    const auto& c = GetParam();
    CorePeers net;
    RoomOptions options;
    options.initialProperties = c.room;
    CorePeer& a = net.Create("a", "r", options);
    net.ClearAll();
    net.Send(a, SetRoomPropertiesRequest{{{"player0-ID", "a"}, {"x", 9}}, c.expected});

    // Copies the room's state after the write, so the checks below all look at one snapshot.
    const auto room = *net.core->FindRoom("2", "r");
    if (c.applied) {
        EXPECT_EQ(a.All<PropertiesChanged>().size(), 1u);
        EXPECT_EQ(room.properties.GetString("player0-ID"), "a");
        EXPECT_EQ(room.properties.GetInt("x"), 9);
    } else {
        EXPECT_TRUE(a.All<PropertiesChanged>().empty());
        EXPECT_EQ(a.Refusals("setRoomProperties"),
                  std::vector<std::int32_t>{RoomErrorCode::ExpectedMismatch});
        // Comparing the whole table also catches a stray new key. It works because the starting
        // tables of the refused cases hold no nulls, which the room would not store.
        EXPECT_EQ(room.properties, c.room) << "a refused write changes nothing";
    }
}

// Null equals absence, so claiming an empty seat works while "player0-ID" is missing and fails
// once it holds "b". Types count: the number 4 does not equal the text "4". In OneOfTwoFails, step
// 4 matches but the missing "player0-ID" is not "b", and one failed comparison refuses the whole
// write. An empty expected table asks for nothing, so that write goes through.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpectedValuesTest,
    ::testing::Values(
        ExpectationCase{"NullOnAbsentKey", {{"step", 0}}, {{"player0-ID", std::monostate{}}}, true},
        ExpectationCase{"NullOnPresentKey", {{"player0-ID", "b"}}, {{"player0-ID", std::monostate{}}}, false},
        ExpectationCase{"NoExpectation", {{"player0-ID", "b"}}, {}, true},
        ExpectationCase{"EqualValue", {{"step", 4}}, {{"step", 4}}, true},
        ExpectationCase{"OtherValue", {{"step", 4}}, {{"step", 3}}, false},
        ExpectationCase{"SameTextOtherType", {{"step", 4}}, {{"step", "4"}}, false},
        ExpectationCase{"ValueOnAbsentKey", {}, {{"step", 0}}, false},
        ExpectationCase{"OneOfTwoFails", {{"step", 4}}, {{"step", 4}, {"player0-ID", "b"}}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Three members write in turn, and each inbox must hold the same three events with the same
// consecutive numbers. Clients can therefore replay changes in sequence order and arrive at the
// same table.
TEST_F(RoomServiceCoreTest, AnAppliedChangeReachesEveryMemberOnceInOneNumberedOrderAsWritten) {
    CorePeer& a = net.Create("a", "r");
    CorePeer& b = net.Join("b", "r");
    CorePeer& c = net.Join("c", "r");
    net.ClearAll();
    net.Send(b, SetRoomPropertiesRequest{{{"k", 1}}, {}});
    // One request may remove a key and set another: "k" goes away and "m" appears under a single
    // sequence number.
    net.Send(c, SetRoomPropertiesRequest{{{"k", std::monostate{}}, {"m", StringArray{"0-12", "1-3"}}}, {}});
    net.Send(a, SetRoomPropertiesRequest{{{"k", 2}}, {}});

    const auto first = a.All<PropertiesChanged>();
    // Stops the test here if an event is missing, because the checks that follow index up to
    // first[2].
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1].changes.Get("k"), PropertyValue{}) << "a removal travels as a null";
    EXPECT_EQ(first[1].sequence, first[0].sequence + 1);
    EXPECT_EQ(first[2].sequence, first[1].sequence + 1);
    for (CorePeer* peer : {&b, &c}) {
        const auto seen = peer->All<PropertiesChanged>();
        ASSERT_EQ(seen.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(seen[i].sequence, first[i].sequence);
            EXPECT_EQ(seen[i].changes, first[i].changes);
        }
    }
    // Traces the three writes: "k" is 1, then removed, then 2, while "m" from the second write is
    // untouched by the third.
    EXPECT_EQ(net.core->FindRoom("2", "r")->properties,
              (PropertyTable{{"k", 2}, {"m", StringArray{"0-12", "1-3"}}}));
}

// ---- Joining ----

struct JoinFailureCase {
    const char* name;
    RoomOptions options;
    // Name asked for in the join; the room itself is called "r" in each case.
    const char* joinName;
    std::int32_t code;
};

class JoinByNameFailureTest : public ::testing::TestWithParam<JoinFailureCase> {};

// A refused join must leave both sides as they were: the room keeps its single member, and the
// joiner stays in the lobby, where it can go on to create a room.
TEST_P(JoinByNameFailureTest, AJoinThatCannotSucceedIsRefusedWithItsCodeAndChangesNothing) {
    const auto& c = GetParam();
    CorePeers net;
    net.Create("a", "r", c.options);
    // Join hands back the peer even when the service refuses, so the refusal can be read from its
    // inbox.
    CorePeer& b = net.Join("b", c.joinName);

    EXPECT_EQ(b.Refusals("joinRoom"), std::vector<std::int32_t>{c.code});
    EXPECT_EQ(b.Last<JoinedRoom>(), nullptr);
    EXPECT_EQ(net.core->FindRoom("2", "r")->members.size(), 1u);
    // Still in the lobby: it may create a room of its own.
    net.Send(b, CreateRoomRequest{"own", {}});
    // No JoinedRoom had arrived before this point, so one that is present now can only come from
    // the peer's own room.
    EXPECT_NE(b.Last<JoinedRoom>(), nullptr);
}

// Makes a room without properties, for tests in which only its size or its open flag matters.
RoomOptions Options(std::int32_t maxPlayers, bool open) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.isOpen = open;
    return o;
}

// In "Full" the creator takes the only place, so a limit of 1 makes the room full at once. In
// NamesAreExact the room "r" exists, yet "R" is not found because letter case counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinByNameFailureTest,
    ::testing::Values(JoinFailureCase{"Missing", Options(4, true), "nobody", RoomErrorCode::RoomDoesNotExist},
                      JoinFailureCase{"Full", Options(1, true), "r", RoomErrorCode::RoomFull},
                      JoinFailureCase{"Closed", Options(4, false), "r", RoomErrorCode::RoomClosed},
                      JoinFailureCase{"NamesAreExact", Options(4, true), "R",
                                      RoomErrorCode::RoomDoesNotExist}),
    [](const auto& p) { return std::string(p.param.name); });

// Pins two codes to literal numbers. The other tests compare against the named constants and would
// still pass if these values changed, while a client that compares the raw number would break.
TEST_F(RoomServiceCoreTest, FixedCodesKeepTheirNumbers) {
    EXPECT_EQ(RoomErrorCode::RoomDoesNotExist, 32758);
    EXPECT_EQ(RoomErrorCode::RoomClosed, 32764);
}

// The app version separates rooms completely: a peer on "3" can neither join "r" by name nor be
// matched to it at random, and the name "r" is still free there.
TEST_F(RoomServiceCoreTest, RoomsAreSharedOnlyBetweenEqualAppVersions) {
    net.Create("a", "r");
    CorePeer& other = net.Connect("b", "3");
    net.Send(other, JoinRoomRequest{"r"});
    EXPECT_EQ(other.Refusals("joinRoom"), std::vector<std::int32_t>{RoomErrorCode::RoomDoesNotExist});
    net.Send(other, JoinRandomRoomRequest{});
    EXPECT_EQ(other.Refusals("joinRandomRoom"), std::vector<std::int32_t>{RoomErrorCode::NoRandomMatch});
    net.Send(other, CreateRoomRequest{"r", {}});
    EXPECT_TRUE(other.Last<JoinedRoom>()->created) << "the name is free in the other version";
}

// A missing name asks the service to pick one, which differs from an empty name: LimitsTest shows
// that "" is refused as a bad request.
TEST_F(RoomServiceCoreTest, ATakenNameIsRefusedAndANullNameGetsAUniqueOne) {
    net.Create("a", "r");
    CorePeer& b = net.Create("b", "r");
    EXPECT_EQ(b.Refusals("createRoom"), std::vector<std::int32_t>{RoomErrorCode::RoomNameTaken});

    // The twenty creators stay in their rooms, so the picked names all exist at the same time. The
    // set drops duplicates, so a single collision would leave fewer than 20 entries.
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        CorePeer& p = net.Connect("p" + std::to_string(i));
        net.Send(p, CreateRoomRequest{std::nullopt, {}});
        ASSERT_NE(p.Last<JoinedRoom>(), nullptr);
        names.insert(p.Last<JoinedRoom>()->room.name);
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_FALSE(names.contains("r"));
}

// ---- Join at random ----

struct RandomCase {
    const char* name;
    PropertyTable expected;
    // Room size asked for; 0 accepts any size, while another value must equal the room's maximum,
    // so 4 does not match a room of 2.
    std::int32_t maxPlayers;
    std::set<std::string> allowed;  // empty: no match
};

class JoinRandomTest : public ::testing::TestWithParam<RandomCase> {
protected:
    // Crazy Eights (3) and Sevens (0), normal (0) and fast (1), two and four places; only the first four
    // rooms can ever be chosen.
    void SetUp() override {
        Room("cre-normal-2", GameRoom(3, 0, 2));
        Room("cre-fast-4", GameRoom(3, 1, 4));
        Room("sdm-normal-4", GameRoom(0, 0, 4));
        Room("cre-normal-4", GameRoom(3, 0, 4));
        // The hidden and the closed room copy "cre-normal-4" in all but one flag, so only that
        // flag can keep them out of the results.
        RoomOptions hidden = GameRoom(3, 0, 4);
        hidden.isVisible = false;
        Room("hidden", hidden);
        RoomOptions closed = GameRoom(3, 0, 4);
        closed.isOpen = false;
        Room("closed", closed);
        // Same properties and size as "cre-normal-2", but with both places taken, so only the
        // missing place rules it out.
        net.Create("x", "full", GameRoom(3, 0, 2));
        net.Join("y", "full");
    }
    // Gives each room an owner of its own, since a connection can be in one room at a time. The
    // owner stays inside, which keeps the room in existence while others come and go.
    void Room(const std::string& name, const RoomOptions& options) {
        net.Create("owner-" + name, name, options);
    }

    CorePeers net;
};

// Repeats the random join twelve times and collects the rooms chosen. For a case with two fitting
// rooms, an even choice would miss one of them in just 2 of the 4096 possible runs, so the set
// should end up equal to the allowed one.
TEST_P(JoinRandomTest, JoinRandomPicksOnlyAnOpenVisibleNotFullRoomWhoseLobbyPropertiesAndMaximumMatch) {
    const auto& c = GetParam();
    std::set<std::string> chosen;
    for (int i = 0; i < 12; ++i) {
        CorePeer& p = net.Connect("j" + std::to_string(i));
        net.Send(p, JoinRandomRoomRequest{c.expected, c.maxPlayers});
        // With no fitting room, each of the twelve attempts must be refused. The two checks after
        // the loop then compare empty sets and pass.
        if (c.allowed.empty()) {
            EXPECT_EQ(p.Refusals("joinRandomRoom"), std::vector<std::int32_t>{RoomErrorCode::NoRandomMatch});
            continue;
        }
        // Last returns null when no such message arrived; stopping here avoids dereferencing it on
        // the next line.
        ASSERT_NE(p.Last<JoinedRoom>(), nullptr);
        chosen.insert(p.Last<JoinedRoom>()->room.name);
        net.Send(p, LeaveRoomRequest{});  // keep every room open for the next pick
    }
    // No room outside the allowed set may be chosen; together with the equal size checked next,
    // this makes the two sets the same.
    for (const auto& name : chosen) EXPECT_TRUE(c.allowed.contains(name)) << name;
    EXPECT_EQ(chosen.size(), c.allowed.size()) << "every fitting room is a possible choice";
}

// Matching looks at the lobby view of a room, not at its full table. "player0-Country" is in that
// view but unset, so expecting null matches. "step" is 0 in each room but outside the view, so it
// counts as absent and expecting 0 finds nothing. NoSuchSize asks for a fast game of two, while
// the fast room has four places.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinRandomTest,
    ::testing::Values(
        RandomCase{"GameSpeedAndMaximum", {{"game", 3}, {"speed", 0}}, 4, {"cre-normal-4"}},
        RandomCase{"GameAndSpeedAnySize", {{"game", 3}, {"speed", 0}}, 0, {"cre-normal-2", "cre-normal-4"}},
        RandomCase{"GameOnly", {{"game", 3}}, 4, {"cre-fast-4", "cre-normal-4"}},
        RandomCase{"OtherGame", {{"game", 0}, {"speed", 0}}, 4, {"sdm-normal-4"}},
        RandomCase{"NoSuchSpeed", {{"game", 0}, {"speed", 1}}, 4, {}},
        RandomCase{"NoSuchSize", {{"game", 3}, {"speed", 1}}, 2, {}},
        RandomCase{"NullMatchesAnUnsetLobbyKey",
                   {{"game", 3}, {"player0-Country", std::monostate{}}},
                   2,
                   {"cre-normal-2"}},
        RandomCase{"KeysOutsideTheLobbyViewAreAbsent", {{"step", 0}}, 0, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RoomServiceCoreTest, TheRandomChoiceFollowsTheSeed) {
    // Runs the same script of rooms, connections and joins on a new core, so the seed is the only
    // thing that differs between calls.
    auto picks = [](std::int32_t seed) {
        RoomServiceCoreOptions options;
        options.seed = seed;
        CorePeers seeded(options);
        for (int r = 0; r < 5; ++r) seeded.Create("o" + std::to_string(r), "room" + std::to_string(r));
        std::vector<std::string> chosen;
        for (int i = 0; i < 10; ++i) {
            CorePeer& p = seeded.Connect("j" + std::to_string(i));
            seeded.Send(p, JoinRandomRoomRequest{});
            chosen.push_back(p.Last<JoinedRoom>()->room.name);
            // Leaving restores the room's player count, so each of the ten picks chooses among the
            // same five rooms.
            seeded.Send(p, LeaveRoomRequest{});
        }
        return chosen;
    };
    EXPECT_EQ(picks(7), picks(7));
    // Ten picks among five rooms allow 5^10, or 9,765,625, sequences, so two seeds giving the same
    // one by chance is very unlikely.
    EXPECT_NE(picks(7), picks(8));
}

// ---- Room list ----

TEST_F(RoomServiceCoreTest, LobbyMembersGetTheWholeListOnEntryAndEveryChangeOfAListedRoom) {
    CorePeer& watcher = net.Connect("w");
    // The full list is sent on entry even when it is empty, so a client can tell "no rooms" from
    // "no answer yet".
    ASSERT_NE(watcher.Last<RoomListUpdate>(), nullptr);
    EXPECT_TRUE(watcher.Last<RoomListUpdate>()->full);
    EXPECT_TRUE(watcher.Last<RoomListUpdate>()->rooms.empty());

    watcher.Clear();
    CorePeer& a = net.Create("a", "r", GameRoom(3, 1, 4));
    ASSERT_EQ(watcher.All<RoomListUpdate>().size(), 1u);
    const auto created = *watcher.Last<RoomListUpdate>();
    // After the full list on entry, later updates carry only what changed, and the flag tells a
    // client to merge them rather than replace its list.
    EXPECT_FALSE(created.full);
    ASSERT_EQ(created.rooms.size(), 1u);
    // "step" is missing because it is not lobby-visible, and "player0-Country" is missing because
    // it is visible but not set.
    EXPECT_EQ(created.rooms[0], (RoomInfo{"r", 1, 4, true, {{"game", 3}, {"speed", 1}}, 1}))
        << "only the lobby-visible keys, and only those the room holds";

    watcher.Clear();
    net.Send(a, SetRoomPropertiesRequest{{{"step", 1}}, {}});
    EXPECT_TRUE(watcher.All<RoomListUpdate>().empty()) << "a key outside the lobby view changes no entry";
    net.Send(a, SetRoomPropertiesRequest{{{"player0-Country", "Iceland"}}, {}});
    ASSERT_EQ(watcher.All<RoomListUpdate>().size(), 1u);
    EXPECT_EQ(watcher.Last<RoomListUpdate>()->rooms[0].properties.GetString("player0-Country"), "Iceland");

    watcher.Clear();
    CorePeer& b = net.Join("b", "r");
    EXPECT_EQ(watcher.Last<RoomListUpdate>()->rooms[0].playerCount, 2);
    // The first flag is visibility and the second is openness; an unset one stays as it is. The
    // sender is not the master client, so an ordinary member may change flags.
    net.Send(b, SetRoomFlagsRequest{false, std::nullopt});
    EXPECT_EQ(watcher.Last<RoomListUpdate>()->removed, StringArray{"r"})
        << "an invisible room leaves the list";

    CorePeer& late = net.Connect("late");
    EXPECT_TRUE(late.Last<RoomListUpdate>()->rooms.empty());
    // Shows the room again but closes it. A closed room remains listed with isOpen false;
    // invisibility is what takes it off the list.
    net.Send(b, SetRoomFlagsRequest{true, false});
    EXPECT_EQ(late.Last<RoomListUpdate>()->rooms[0].isOpen, false);

    watcher.Clear();
    // The first departure only lowers the player count. The second empties the room, which removes
    // it and so takes it off the list.
    net.Send(a, LeaveRoomRequest{});
    net.Send(b, LeaveRoomRequest{});
    EXPECT_EQ(watcher.Last<RoomListUpdate>()->removed, StringArray{"r"});
    EXPECT_TRUE(b.Last<RoomListUpdate>()->full) << "back in the lobby, the whole list again";
}

// Entering a room ends the list updates for that connection, and a lobby hears of rooms in its own
// app version alone.
TEST_F(RoomServiceCoreTest, RoomMembersAndOtherVersionsGetNoRoomList) {
    CorePeer& member = net.Create("a", "r");
    CorePeer& other = net.Connect("o", "3");
    member.Clear();
    other.Clear();
    net.Create("b", "s");
    EXPECT_TRUE(member.All<RoomListUpdate>().empty());
    EXPECT_TRUE(other.All<RoomListUpdate>().empty());
}

// With immediate publishing off, the core compares the state at publication with what was last
// published, instead of replaying each step. Room "r" was created, joined and hidden in between,
// so it appears neither as an entry nor as a removal, and only "s" is sent.
TEST_F(RoomServiceCoreTest, WithoutImmediatePublishingListChangesAreGatheredUntilPublished) {
    RoomServiceCoreOptions options;
    options.publishRoomListAtOnce = false;
    net.Reset(options);
    CorePeer& watcher = net.Connect("w");
    watcher.Clear();
    CorePeer& a = net.Create("a", "r");
    net.Join("b", "r");
    net.Create("c", "s");
    net.Send(a, SetRoomFlagsRequest{false, std::nullopt});
    EXPECT_TRUE(watcher.All<RoomListUpdate>().empty());

    net.core->PublishRoomList();
    ASSERT_EQ(watcher.All<RoomListUpdate>().size(), 1u);
    const auto update = *watcher.Last<RoomListUpdate>();
    ASSERT_EQ(update.rooms.size(), 1u);
    EXPECT_EQ(update.rooms[0].name, "s");
    EXPECT_TRUE(update.removed.empty()) << "r came and went between two publications: never listed";
    net.core->PublishRoomList();
    EXPECT_EQ(watcher.All<RoomListUpdate>().size(), 1u) << "nothing new, nothing sent";
}

// Keeps the order in which the update lists its rooms, since the newest-first order is part of
// what the callers check.
std::vector<std::string> ListedNames(const RoomListUpdate& update) {
    std::vector<std::string> names;
    for (const auto& room : update.rooms) names.push_back(room.name);
    return names;
}

TEST_F(RoomServiceCoreTest, AMemberHoldsTheNewestRoomsThatPassItsFilterAndHearsOfThoseAlone) {
    RoomServiceCoreOptions options;
    // Two entries per list and one filtered view make both limits bite with a handful of rooms.
    options.limits.maxRoomListEntries = 2;
    options.limits.maxRoomListFilters = 1;
    net.Reset(options);
    CorePeer& a = net.Create("a", "old", GameRoom(3, 0, 4));
    net.Create("b", "mid", GameRoom(0, 0, 4));
    CorePeer& c = net.Create("c", "new", GameRoom(3, 0, 4));
    CorePeer& watcher = net.Connect("w");
    // Three rooms fit but the list holds two, newest first, so "old" is left out for now.
    EXPECT_EQ(ListedNames(*watcher.Last<RoomListUpdate>()), (std::vector<std::string>{"new", "mid"}));

    watcher.Clear();
    net.Send(a, SetRoomPropertiesRequest{{{"player0-Country", "Iceland"}}, {}});
    EXPECT_TRUE(watcher.All<RoomListUpdate>().empty()) << "a room outside the list changes nothing";
    // The only member of "new" leaves, so the room disappears and frees a place. The update names
    // the removed room and the one that moves up, but does not repeat "mid", which the watcher
    // already has.
    net.Send(c, LeaveRoomRequest{});
    const auto refill = *watcher.Last<RoomListUpdate>();
    EXPECT_EQ(refill.removed, StringArray{"new"});
    EXPECT_EQ(ListedNames(refill), std::vector<std::string>{"old"}) << "the next newest takes the free place";

    // Asks for game 3 with four places. "new" is gone and "mid" is game 0, so "old" alone remains.
    // Changing the filter replaces the view, hence a full list and not a difference.
    net.Send(watcher, SetRoomListFilterRequest{{{"game", 3}}, 4});
    EXPECT_TRUE(watcher.Last<RoomListUpdate>()->full);
    EXPECT_EQ(ListedNames(*watcher.Last<RoomListUpdate>()), std::vector<std::string>{"old"});
    watcher.Clear();
    net.Create("d", "other-game", GameRoom(0, 0, 4));
    EXPECT_TRUE(watcher.All<RoomListUpdate>().empty()) << "a room the filter keeps out";
    // Only "newer" is sent, because "old" is already in the watcher's view and the two together
    // just fill the limit.
    net.Create("e", "newer", GameRoom(3, 0, 4));
    EXPECT_EQ(ListedNames(*watcher.Last<RoomListUpdate>()), std::vector<std::string>{"newer"});

    // The one filtered view is held, so another filter gets the whole list to filter itself.
    CorePeer& other = net.Connect("o");
    net.Send(other, SetRoomListFilterRequest{{{"game", 0}}, 0});
    // "newer" is game 3 and would fail this filter, which shows that these are the two newest
    // rooms of the unfiltered list.
    EXPECT_EQ(ListedNames(*other.Last<RoomListUpdate>()), (std::vector<std::string>{"newer", "other-game"}));
    // The size asked for in a filter is range-checked like other input: 17 is refused, although 0
    // with the same property was accepted.
    net.Send(other, SetRoomListFilterRequest{{{"game", 0}}, 17});
    EXPECT_EQ(other.Refusals("setRoomListFilter"), std::vector<std::int32_t>{RoomErrorCode::BadRequest});
}

// ---- Members and master client ----

TEST_F(RoomServiceCoreTest, MembersSeeEachOtherEnterAndLeaveAndTheJoinerGetsTheWholeRoom) {
    CorePeer& a = net.Create("a", "r", GameRoom(3, 0, 4));
    CorePeer& b = net.Join("b", "r");
    const auto& joined = *b.Last<JoinedRoom>();
    EXPECT_FALSE(joined.created);
    // Members are listed with their arrival numbers, which start at 1 for the creator.
    EXPECT_EQ(joined.room.members, (std::vector<RoomMember>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(joined.room.masterClient, "a");
    EXPECT_EQ(joined.room.properties.GetInt("game"), 3);
    EXPECT_FALSE(joined.room.properties.Contains("player0-ID")) << "initial nulls are absent keys";
    EXPECT_EQ(a.Last<PlayerEntered>()->member, (RoomMember{"b", 2}));
    // The joiner's snapshot already includes its own entry and carries the same sequence number as
    // the event the others get. It therefore needs no PlayerEntered for itself and can apply
    // events from the next number on.
    EXPECT_EQ(a.Last<PlayerEntered>()->sequence, joined.room.sequence);
    EXPECT_TRUE(b.All<PlayerEntered>().empty());

    net.Send(b, LeaveRoomRequest{});
    EXPECT_EQ(a.Last<PlayerLeft>()->member, (RoomMember{"b", 2}));
    EXPECT_FALSE(a.Last<PlayerLeft>()->dropped);
    EXPECT_NE(b.Last<LeftRoom>(), nullptr);
    // The same identity returning by choice is a new arrival: number 2 is not handed out again, so
    // it now stands behind members who stayed.
    net.Send(b, JoinRoomRequest{"r"});
    EXPECT_EQ(a.Last<PlayerEntered>()->member, (RoomMember{"b", 3})) << "a new arrival number";
}

// Order matters to clients: the departure is announced before the new master, so the old master is
// already gone when the switch arrives. The successor is the remaining member with the lowest
// arrival number, here 2 rather than 3.
TEST_F(RoomServiceCoreTest, TheMasterClientPassesToTheLongestPresentMemberWhenItLeaves) {
    CorePeer& a = net.Create("a", "r");
    CorePeer& b = net.Join("b", "r");
    CorePeer& c = net.Join("c", "r");
    net.ClearAll();
    net.Send(a, LeaveRoomRequest{});
    for (CorePeer* peer : {&b, &c}) {
        EXPECT_EQ(peer->Types(), (std::vector<std::string_view>{"playerLeft", "masterClientSwitched"}));
        EXPECT_EQ(peer->Last<MasterClientSwitched>()->master, (RoomMember{"b", 2}));
    }
    net.ClearAll();
    net.Send(c, LeaveRoomRequest{});
    EXPECT_EQ(b.Types(), std::vector<std::string_view>{"playerLeft"}) << "a member that is not master leaves";
}

TEST_F(RoomServiceCoreTest, OnlyTheMasterClientHandsItsRoleToAMember) {
    CorePeer& a = net.Create("a", "r");
    CorePeer& b = net.Join("b", "r");
    CorePeer& c = net.Join("c", "r");
    // Naming itself does not help a member that is not master; the role can be given but not
    // taken.
    net.Send(b, SetMasterClientRequest{"b"});
    EXPECT_EQ(b.Refusals("setMasterClient"), std::vector<std::int32_t>{RoomErrorCode::NotMasterClient});
    net.Send(a, SetMasterClientRequest{"nobody"});
    EXPECT_EQ(a.Refusals("setMasterClient"), std::vector<std::int32_t>{RoomErrorCode::NoSuchMember});

    net.ClearAll();
    // The master may choose any present member, so "c" gets the role although "b" arrived earlier.
    net.Send(a, SetMasterClientRequest{"c"});
    for (CorePeer* peer : {&a, &b, &c})
        EXPECT_EQ(peer->Last<MasterClientSwitched>()->master, (RoomMember{"c", 3}));
    EXPECT_EQ(net.core->FindRoom("2", "r")->masterClient, "c");

    net.ClearAll();
    // When the chosen master leaves, the arrival order decides again and "a", number 1, gets the
    // role back, not "b", number 2.
    net.Send(c, LeaveRoomRequest{});
    EXPECT_EQ(b.Last<MasterClientSwitched>()->master.id, "a") << "back to the longest present";
}

// ---- Remote calls ----

TEST_F(RoomServiceCoreTest, ACallToAllReachesEveryMemberAndACallToOneOnlyThatMemberBothWithTheRealSender) {
    CorePeer& a = net.Create("a", "r");
    CorePeer& b = net.Join("b", "r");
    CorePeer& c = net.Join("c", "r");
    CorePeer& outsider = net.Connect("o");
    net.ClearAll();
    // An empty target means all members, including the caller itself. The arguments are free text,
    // while the sender field names the calling member with its arrival number, so receivers need
    // not rely on a name inside the arguments.
    net.Send(b, RemoteCallRequest{"ReceiveMessage", {"hello", "Bob"}, ""});
    for (CorePeer* peer : {&a, &b, &c}) {
        ASSERT_EQ(peer->All<RemoteCall>().size(), 1u);
        EXPECT_EQ(peer->Last<RemoteCall>()->method, "ReceiveMessage");
        EXPECT_EQ(peer->Last<RemoteCall>()->arguments, (StringArray{"hello", "Bob"}));
        EXPECT_EQ(peer->Last<RemoteCall>()->sender, (RoomMember{"b", 2}));
    }
    EXPECT_TRUE(outsider.All<RemoteCall>().empty());

    net.ClearAll();
    // A call to one member sends no copy back to the caller, unlike a call to all.
    net.Send(c, RemoteCallRequest{"GiftReceived", {"Carol"}, "a"});
    ASSERT_EQ(a.All<RemoteCall>().size(), 1u);
    EXPECT_EQ(a.Last<RemoteCall>()->sender.id, "c");
    EXPECT_TRUE(b.All<RemoteCall>().empty());
    EXPECT_TRUE(c.All<RemoteCall>().empty());

    // "o" is connected but sits in the lobby. A target must be a member of the caller's room;
    // being online is not enough.
    net.Send(c, RemoteCallRequest{"GiftReceived", {"Carol"}, "o"});
    EXPECT_EQ(c.Refusals("remoteCall"), std::vector<std::int32_t>{RoomErrorCode::NoSuchMember});
}

// ---- Room lifetime and drops ----

TEST_F(RoomServiceCoreTest, ARoomIsRemovedWhenItsLastMemberLeavesAndItsNameIsFreeAgain) {
    CorePeer& a = net.Create("a", "r", Options(4, true));
    CorePeer& b = net.Join("b", "r");
    net.Send(a, LeaveRoomRequest{});
    EXPECT_EQ(net.core->RoomCount(), 1u);
    net.Send(b, LeaveRoomRequest{});
    EXPECT_EQ(net.core->RoomCount(), 0u);
    EXPECT_FALSE(net.core->FindRoom("2", "r"));
    net.Send(a, JoinRoomRequest{"r"});
    EXPECT_EQ(a.Refusals("joinRoom"), std::vector<std::int32_t>{RoomErrorCode::RoomDoesNotExist});
    net.Send(a, CreateRoomRequest{"r", {}});
    EXPECT_TRUE(a.Last<JoinedRoom>()->created);
    EXPECT_EQ(a.Last<JoinedRoom>()->room.properties, PropertyTable{}) << "nothing of the old room survives";
}

TEST_F(RoomServiceCoreTest, AMemberThatDroppedJoinsItsRoomAgainByNameEvenWhenItWasClosed) {
    CorePeer& a = net.Create("a", "r", GameRoom(3, 0, 2));
    CorePeer& b = net.Join("b", "r");
    // The token arrives in the Welcome message, so it has to be saved before the connection
    // closes; a later connection needs it to come back as "b".
    const std::string token = b.Last<Welcome>()->resumeToken;
    // Hides and closes the room, so any return from here on depends on the member being
    // remembered, not on the room accepting newcomers.
    net.Send(a, SetRoomFlagsRequest{false, false});
    net.Send(a, SetRoomPropertiesRequest{{{"player1-ID", "b"}}, {}});
    net.Close(b);
    // The flag separates a lost connection from a deliberate leave; only after a loss does the
    // member keep its right to return.
    EXPECT_TRUE(a.Last<PlayerLeft>()->dropped);

    CorePeer& stranger = net.Join("c", "r");
    EXPECT_EQ(stranger.Refusals("joinRoom"), std::vector<std::int32_t>{RoomErrorCode::RoomClosed});
    CorePeer& back = net.Connect("b", "2", token);
    net.Send(back, JoinRoomRequest{"r"});
    ASSERT_NE(back.Last<JoinedRoom>(), nullptr);
    EXPECT_EQ(back.Last<JoinedRoom>()->room.properties.GetString("player1-ID"), "b");
    EXPECT_EQ(a.Last<PlayerEntered>()->member.id, "b");

    // Leaving by request gives up that right at once, so the same identity with the same token now
    // meets the closed room like anyone else.
    net.Send(back, LeaveRoomRequest{});
    net.Send(back, JoinRoomRequest{"r"});
    EXPECT_EQ(back.Refusals("joinRoom"), std::vector<std::int32_t>{RoomErrorCode::RoomClosed})
        << "a member that left on purpose is a stranger again";
}

// ---- Identities ----

TEST_F(RoomServiceCoreTest, ASecondConnectionCannotTakeALiveIdentityWithoutItsToken) {
    CorePeer& first = net.Create("a", "r");
    CorePeer& thief = net.Connect("a");
    EXPECT_EQ(thief.Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::IdentityInUse});
    CorePeer& guesser = net.Connect("a", "2", "token-999");
    // A wrong token gets the same code as no token, so the answer does not tell the caller which
    // of the two was the matter.
    EXPECT_EQ(guesser.Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::IdentityInUse});
    // The refused peer still has an open connection but never entered the lobby, so other requests
    // from it are out of turn.
    net.Send(thief, JoinRoomRequest{"r"});
    EXPECT_EQ(thief.Refusals("joinRoom"), std::vector<std::int32_t>{RoomErrorCode::InvalidState});
    EXPECT_EQ(net.core->FindRoom("2", "r")->members, (std::vector<RoomMember>{{"a", 1}}));
    EXPECT_EQ(first.Last<Disconnected>(), nullptr);
}

// Resuming moves the identity but not the seat: the old connection is dropped, the room treats
// that as a lost member and passes the master role on, and the new connection starts in the lobby.
// It must join the room again by name.
TEST_F(RoomServiceCoreTest, TheResumeTokenMovesTheIdentityToTheNewConnectionAndDropsTheOld) {
    CorePeer& old = net.Create("a", "r");
    CorePeer& b = net.Join("b", "r");
    const std::string token = old.Last<Welcome>()->resumeToken;
    CorePeer& resumed = net.Connect("a", "2", token);

    EXPECT_EQ(old.Last<Disconnected>()->code, RoomErrorCode::ConnectionReplaced);
    EXPECT_EQ(resumed.Last<Welcome>()->resumeToken, token);
    EXPECT_TRUE(b.Last<PlayerLeft>()->dropped);
    EXPECT_EQ(b.Last<MasterClientSwitched>()->master.id, "b");

    old.Clear();
    // Sending on the replaced connection gets no answer at all, not even a refusal.
    net.Send(old, RemoteCallRequest{"x", {}, ""});
    EXPECT_TRUE(old.received.empty()) << "the replaced connection is gone";
    net.Send(resumed, JoinRoomRequest{"r"});
    EXPECT_NE(resumed.Last<JoinedRoom>(), nullptr);
    // Counts "b" and the resumed connection; the replaced one no longer occupies a place.
    EXPECT_EQ(net.core->ConnectionCount(), 2u);
}

// A closed identity is reserved for whoever holds its token, until the memory time ends or newer
// closed identities push it out. The test walks through both ways of being forgotten.
TEST_F(RoomServiceCoreTest, AnIdentityStaysItsHoldersWhileTheServiceRemembersItsToken) {
    RoomServiceCoreOptions options;
    options.limits.identityMemorySeconds = 600;
    options.limits.maxRememberedIdentities = 2;
    net.Reset(options);
    CorePeer& a = net.Create("a", "r");
    CorePeer& b = net.Join("b", "r");
    const std::string tokenB = b.Last<Welcome>()->resumeToken;
    CorePeer& lobbyOnly = net.Connect("c");
    net.Close(b);
    net.Close(lobbyOnly);

    EXPECT_EQ(net.Connect("b").Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::IdentityInUse})
        << "nobody else takes the seat of a member that dropped";
    EXPECT_EQ(net.Connect("c").Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::IdentityInUse})
        << "an identity in no room stays its holder's once closed";
    net.Send(a, LeaveRoomRequest{});
    // 599 of the 600 seconds have passed, so "b" is still reserved and its token still works.
    net.Pass(599);
    CorePeer& back = net.Connect("b", "2", tokenB);
    EXPECT_TRUE(back.Refusals("connect").empty());
    EXPECT_EQ(back.Last<Welcome>()->resumeToken, tokenB) << "the token stays the one first issued";
    // Closing again starts a new memory period for "b" at second 599, while that of "c" still
    // counts from second 0.
    net.Close(back);

    // At second 601 the memory of "c" has ended, but that of "b" would last until 1199.
    net.Pass(2);
    EXPECT_TRUE(net.Connect("c").Refusals("connect").empty()) << "forgotten once the memory ends";
    // Closing these three in turn makes four remembered identities with "b", while two may be
    // kept. The oldest go first, so "b" and "d" are forgotten and "e" and "f" remain.
    for (const char* id : {"d", "e", "f"}) net.Close(net.Connect(id));
    EXPECT_TRUE(net.Connect("b").Refusals("connect").empty())
        << "beyond the identities it may keep, the service forgets the oldest first";
    EXPECT_EQ(net.Connect("f").Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::IdentityInUse});
}

TEST_F(RoomServiceCoreTest, ADroppedMembersPlaceIsHeldForTheReconnectionWindowAndThenReleased) {
    RoomServiceCoreOptions options;
    options.limits.reconnectWindowSeconds = 60;
    // Switches off the separate memory of identities, so what reserves "b" below is its held place
    // in the room alone.
    options.limits.identityMemorySeconds = 0;
    net.Reset(options);
    CorePeer& a = net.Create("a", "r", GameRoom(3, 0, 2));
    CorePeer& b = net.Join("b", "r");
    const std::string token = b.Last<Welcome>()->resumeToken;
    net.Send(a, SetRoomPropertiesRequest{{{"player1-ID", "b"}}, {}});
    net.Close(b);
    EXPECT_TRUE(a.Last<PlayerLeft>()->dropped);

    net.Pass(59);
    // The room has two places: one member is present and one place is held, so a newcomer finds it
    // full one second before the window ends.
    CorePeer& stranger = net.Join("c", "r");
    EXPECT_EQ(stranger.Refusals("joinRoom"), std::vector<std::int32_t>{RoomErrorCode::RoomFull})
        << "the held place is not free";
    EXPECT_EQ(net.Connect("b").Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::IdentityInUse});
    CorePeer& back = net.Connect("b", "2", token);
    net.Send(back, JoinRoomRequest{"r"});
    ASSERT_NE(back.Last<JoinedRoom>(), nullptr);
    EXPECT_EQ(back.Last<JoinedRoom>()->room.properties.GetString("player1-ID"), "b");

    // The second drop starts a new window of 60 seconds; passing exactly 60 is enough to end it.
    net.Close(back);
    net.Pass(60);
    EXPECT_EQ(net.core->FindRoom("2", "r")->members, (std::vector<RoomMember>{{"a", 1}}));
    // The earlier refusal left this peer in the lobby, so it can simply try again on the same
    // connection.
    net.Send(stranger, JoinRoomRequest{"r"});
    EXPECT_NE(stranger.Last<JoinedRoom>(), nullptr) << "the place is free once the window ends";
    EXPECT_EQ(stranger.Last<JoinedRoom>()->room.properties.GetString("player1-ID"), "b")
        << "the seat keys are the game's, untouched";
    EXPECT_TRUE(net.Connect("b").Refusals("connect").empty()) << "and the identity is released";
}

// A room whose members were all lost is kept, unlike one whose last member left by request. It
// exists until the last held place runs out.
TEST_F(RoomServiceCoreTest, ARoomWhoseMembersAllDroppedWaitsForThemForTheWindow) {
    RoomServiceCoreOptions options;
    options.limits.reconnectWindowSeconds = 30;
    net.Reset(options);
    CorePeer& a = net.Create("a", "r", GameRoom(3, 0, 2));
    CorePeer& b = net.Join("b", "r");
    const std::string tokenA = a.Last<Welcome>()->resumeToken, tokenB = b.Last<Welcome>()->resumeToken;
    net.Send(a, SetRoomPropertiesRequest{{{"step", 5}}, {}});
    net.Close(a);
    net.Close(b);
    net.Pass(29);
    ASSERT_TRUE(net.core->FindRoom("2", "r")) << "both connections blinked: the table waits";
    // Each peer returns at second 29 and drops again at once, which starts its window anew and
    // leaves the room without a present member once more.
    for (const auto& [id, token] : {std::pair{"a", tokenA}, std::pair{"b", tokenB}}) {
        CorePeer& back = net.Connect(id, "2", token);
        net.Send(back, JoinRoomRequest{"r"});
        ASSERT_NE(back.Last<JoinedRoom>(), nullptr) << id;
        EXPECT_EQ(back.Last<JoinedRoom>()->room.properties.GetInt("step"), 5);
        net.Close(back);
    }
    // Second 58 lies inside the windows that began at 29 and end at 59. The two further seconds
    // reach 60, and the room is gone.
    net.Pass(29);
    EXPECT_TRUE(net.core->FindRoom("2", "r"));
    net.Pass(2);
    EXPECT_FALSE(net.core->FindRoom("2", "r")) << "removed when the last window ends";
    CorePeer& late = net.Connect("a", "2", tokenA);
    net.Send(late, JoinRoomRequest{"r"});
    EXPECT_EQ(late.Refusals("joinRoom"), std::vector<std::int32_t>{RoomErrorCode::RoomDoesNotExist});
}

TEST_F(RoomServiceCoreTest, AConnectionThatSendsNoConnectInTimeIsClosed) {
    RoomServiceCoreOptions options;
    options.limits.loginTimeoutSeconds = 10;
    net.Reset(options);
    // Opens a connection but sends no connect request, which is the only state this timeout
    // applies to.
    CorePeer& silent = net.Open();
    CorePeer& player = net.Connect("a");
    net.Pass(9);
    EXPECT_EQ(silent.Last<Disconnected>(), nullptr);
    // The limit is inclusive: at 9 seconds the connection is still open, at exactly 10 it is
    // closed.
    net.Pass(1);
    ASSERT_NE(silent.Last<Disconnected>(), nullptr);
    EXPECT_EQ(silent.Last<Disconnected>()->code, RoomErrorCode::LoginTimeout);
    EXPECT_EQ(player.Last<Disconnected>(), nullptr) << "a connected player is not timed";
    EXPECT_EQ(net.core->ConnectionCount(), 1u);
}

TEST_F(RoomServiceCoreTest, AnAddressHoldsItsShareOfConnectionsAndAnAddressOrIdentityItsShareOfRooms) {
    RoomServiceCoreOptions options;
    options.limits.maxConnectionsPerAddress = 2;
    options.limits.maxRoomsPerAddress = 3;
    options.limits.maxRoomsPerIdentity = 2;
    net.Reset(options);
    CorePeer& first = net.Open("10.0.0.1");
    CorePeer& second = net.Open("10.0.0.1");
    // The third connection from this address gets no peer at all; the reason arrives in the
    // separate inbox net.refused.
    EXPECT_EQ(net.TryOpen("10.0.0.1"), nullptr);
    EXPECT_EQ(net.refused.Last<Disconnected>()->code, RoomErrorCode::ShareUsed);
    EXPECT_NE(net.TryOpen("10.0.0.2"), nullptr) << "another address has a share of its own";

    // Frees both places of the address, since the helper below opens its connections from the same
    // one.
    net.Close(first);
    net.Close(second);

    // A room counts against its maker while it exists, even after the maker's connection dropped.
    std::map<std::string, std::string> tokens;
    // Connects, makes a room and drops. The room then has no present member but waits out the
    // reconnection window, so it still counts against its maker. The refusals are read after the
    // close, because the peer's inbox outlasts its connection.
    const auto make = [&](const std::string& id, const std::string& room) {
        CorePeer& maker = net.Open("10.0.0.1");
        net.Send(maker, ConnectRequest{"2", id, tokens[id]});
        tokens[id] = maker.Last<Welcome>()->resumeToken;
        net.Send(maker, CreateRoomRequest{room, {}});
        net.Close(maker);
        return maker.Refusals("createRoom");
    };
    EXPECT_TRUE(make("ana", "r1").empty());
    EXPECT_TRUE(make("ana", "r2").empty());
    // The address has two of its three rooms here, so the identity's limit of two is what refuses
    // this one.
    EXPECT_EQ(make("ana", "r3"), std::vector<std::int32_t>{RoomErrorCode::ShareUsed}) << "ana's share";
    EXPECT_TRUE(make("bob", "r3").empty());
    // This maker has one of its two rooms, but the address has reached three: two from the first
    // identity and one from this one.
    EXPECT_EQ(make("bob", "r4"), std::vector<std::int32_t>{RoomErrorCode::ShareUsed})
        << "the address's share, though bob made only one";
    // The options above leave the reconnection window alone, so its default is read from a fresh
    // limits object instead of being repeated as a number.
    net.Pass(static_cast<double>(RoomServiceLimits{}.reconnectWindowSeconds));
    EXPECT_EQ(net.core->RoomCount(), 0u);
    EXPECT_TRUE(make("bob", "r4").empty()) << "rooms that are gone count no more";
}

TEST_F(RoomServiceCoreTest, RefusalsBeyondTheirBudgetCloseTheConnectionButLostRacesDoNot) {
    RoomServiceCoreOptions options;
    options.limits.maxRefusalsPerMinute = 3;
    net.Reset(options);
    CorePeer& writer = net.Create("w", "r", GameRoom(3, 0, 2));
    // "step" is 0 and each write expects 7, so all ten are refused. That is far beyond the budget
    // of three, yet mismatches do not count, because honest players lose such races in normal
    // play.
    for (int i = 0; i < 10; ++i) net.Send(writer, SetRoomPropertiesRequest{{{"step", 1}}, {{"step", 7}}});
    EXPECT_EQ(writer.Last<Disconnected>(), nullptr) << "a lost compare-and-set is no guess";

    CorePeer& guesser = net.Connect("g");
    // Three failed joins use up the budget exactly, and the connection survives; it is the refusal
    // beyond the budget that closes it.
    for (const char* name : {"a", "b", "c"}) net.Send(guesser, JoinRoomRequest{name});
    EXPECT_EQ(guesser.Last<Disconnected>(), nullptr);
    net.Pass(20);  // a third of a minute gives one refusal back
    // Uses the one refusal regained by waiting: 60 seconds divided by 3 is 20 seconds for each.
    net.Send(guesser, JoinRoomRequest{"d"});
    EXPECT_EQ(guesser.Last<Disconnected>(), nullptr);
    net.Send(guesser, JoinRoomRequest{"e"});
    ASSERT_NE(guesser.Last<Disconnected>(), nullptr);
    EXPECT_EQ(guesser.Last<Disconnected>()->code, RoomErrorCode::TooManyRefusals);
    EXPECT_EQ(net.core->ConnectionCount(), 1u);
}

// Makes one unnamed room on each of four new cores with the same seed. The two seeded cores pick
// the same name, the two with secure names differ, and the set ends with 1 + 2 = 3 names.
TEST_F(RoomServiceCoreTest, PickedRoomNamesComeFromTheSystemGeneratorWhenAsked) {
    std::set<std::string> names;
    for (int run = 0; run < 2; ++run) {
        RoomServiceCoreOptions options;
        options.seed = 5;
        options.secureRoomNames = run == 1;
        for (int core = 0; core < 2; ++core) {
            net.Reset(options);
            CorePeer& maker = net.Connect("m");
            net.Send(maker, CreateRoomRequest{std::nullopt, {}});
            names.insert(maker.Last<JoinedRoom>()->room.name);
        }
    }
    EXPECT_EQ(names.size(), 3u) << "the seeded name twice, then two names no seed foretells";
    // Five characters for the prefix and eight picked ones make 13.
    for (const auto& name : names) EXPECT_TRUE(name.starts_with("room-") && name.size() == 13) << name;
}

// ---- Bad requests and limits ----

TEST_F(RoomServiceCoreTest, RequestsOutOfTurnAreRefusedWithInvalidState) {
    CorePeer& fresh = net.Open();
    net.Send(fresh, CreateRoomRequest{"r", {}});
    EXPECT_EQ(fresh.Refusals("createRoom"), std::vector<std::int32_t>{RoomErrorCode::InvalidState});
    CorePeer& a = net.Create("a", "r");
    net.Send(a, CreateRoomRequest{"s", {}});
    net.Send(a, ConnectRequest{"2", "a", ""});
    CorePeer& lobby = net.Connect("b");
    net.Send(lobby, LeaveRoomRequest{});
    net.Send(lobby, SetRoomPropertiesRequest{{{"k", 1}}, {}});
    EXPECT_EQ(a.Refusals("createRoom"), std::vector<std::int32_t>{RoomErrorCode::InvalidState});
    EXPECT_EQ(a.Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::InvalidState});
    EXPECT_EQ(lobby.Refusals("leaveRoom"), std::vector<std::int32_t>{RoomErrorCode::InvalidState});
    EXPECT_EQ(lobby.Refusals("setRoomProperties"), std::vector<std::int32_t>{RoomErrorCode::InvalidState});
    EXPECT_EQ(net.core->RoomCount(), 1u);
}

// Sets limits so small that a short literal in the case table can exceed them, mostly by one.
// Changing a number here means going through the cases below, which are written against these
// values.
RoomServiceLimits SmallLimits() {
    RoomServiceLimits l;
    l.maxRoomNameLength = 8;
    l.maxIdentityLength = 8;
    l.maxPlayersPerRoom = 4;
    l.maxKeysPerRoom = 3;
    l.maxBytesPerRoom = 40;
    l.maxKeyLength = 6;
    l.maxStringLength = 10;
    l.maxArrayLength = 3;
    l.maxLobbyProperties = 2;
    l.maxMethodNameLength = 8;
    l.maxCallArguments = 2;
    l.maxCallBytes = 12;
    return l;
}

struct LimitCase {
    const char* name;
    ClientMessage request;  // sent by a member of room "r" holding {"a": 1}; or from the lobby for joins
    // Create and join requests must come from the lobby; sent by a member they would fail as out
    // of turn, not for their size.
    bool fromLobby;
};

class LimitsTest : public ::testing::TestWithParam<LimitCase> {};

// A request over a limit must fail before it has any effect: the sender gets one refusal with a
// readable message, the other member hears nothing, and both the table and the number of rooms
// stay the same.
TEST_P(LimitsTest, ARequestOverALimitIsRefusedAsBadRequestAndNothingOfItIsApplied) {
    const auto& c = GetParam();
    RoomServiceCoreOptions options;
    options.limits = SmallLimits();
    CorePeers net(options);
    RoomOptions room;
    room.initialProperties = {{"a", 1}};
    CorePeer& member = net.Create("m", "r", room);
    CorePeer& other = net.Join("o", "r");
    // Only the chosen side of the conditional runs, so the extra lobby peer exists just in the
    // cases that need it.
    CorePeer& sender = c.fromLobby ? net.Connect("l") : member;
    net.ClearAll();
    net.Send(sender, c.request);

    // TypeOf gives the name under which the refusal is filed, so one check serves all kinds of
    // request.
    EXPECT_EQ(sender.Refusals(TypeOf(c.request)), std::vector<std::int32_t>{RoomErrorCode::BadRequest});
    EXPECT_FALSE(sender.Last<RequestFailed>()->message.empty());
    EXPECT_EQ(other.received.size(), 0u) << "nothing reached the room";
    EXPECT_EQ(net.core->FindRoom("2", "r")->properties, (PropertyTable{{"a", 1}}));
    EXPECT_EQ(net.core->RoomCount(), 1u);
}

// This helper and the two after it each change one option and leave the rest at their defaults, so
// a refusal points to that option.
RoomOptions WithMax(std::int32_t m) {
    RoomOptions o;
    o.maxPlayers = m;
    return o;
}
RoomOptions WithProps(PropertyTable p) {
    RoomOptions o;
    o.initialProperties = std::move(p);
    return o;
}
RoomOptions WithLobbyKeys(StringArray keys) {
    RoomOptions o;
    o.lobbyProperties = std::move(keys);
    return o;
}

// Key limits count the table after the write: "a" plus three new keys makes 4 of 3. LongArguments
// has two texts of 7, each within the string limit of 10 but 14 together against 12. Expected
// values are measured too, so LongExpectedString is a bad request and not a mismatch. "a\xc3" ends
// in a lead byte without its continuation, and "\xc0\xaf" spells "/" in two bytes where UTF-8
// allows one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitsTest,
    ::testing::Values(
        LimitCase{"TooManyKeys", SetRoomPropertiesRequest{{{"b", 1}, {"c", 1}, {"d", 1}}, {}}, false},
        LimitCase{"TooManyBytes",
                  SetRoomPropertiesRequest{{{"b", "0123456789"}, {"c", "0123456789"}, {"d", true}}, {}},
                  false},
        LimitCase{"LongString", SetRoomPropertiesRequest{{{"b", "01234567890"}}, {}}, false},
        LimitCase{"LongArray", SetRoomPropertiesRequest{{{"b", StringArray{"1", "2", "3", "4"}}}, {}}, false},
        LimitCase{"LongArrayElement", SetRoomPropertiesRequest{{{"b", StringArray{"01234567890"}}}, {}},
                  false},
        LimitCase{"LongKey", SetRoomPropertiesRequest{{{"abcdefg", 1}}, {}}, false},
        LimitCase{"EmptyKey", SetRoomPropertiesRequest{{{"", 1}}, {}}, false},
        LimitCase{"LongExpectedString", SetRoomPropertiesRequest{{{"b", 1}}, {{"a", "01234567890"}}}, false},
        LimitCase{"NoChange", SetRoomPropertiesRequest{{}, {}}, false},
        LimitCase{"NoFlags", SetRoomFlagsRequest{}, false},
        LimitCase{"EmptyMethod", RemoteCallRequest{"", {}, ""}, false},
        LimitCase{"LongMethod", RemoteCallRequest{"abcdefghi", {}, ""}, false},
        LimitCase{"TooManyArguments", RemoteCallRequest{"m", {"1", "2", "3"}, ""}, false},
        LimitCase{"LongArguments", RemoteCallRequest{"m", {"0123456", "0123456"}, ""}, false},
        LimitCase{"LongRoomName", CreateRoomRequest{"012345678", {}}, true},
        LimitCase{"EmptyRoomName", CreateRoomRequest{"", {}}, true},
        LimitCase{"ControlInRoomName", CreateRoomRequest{"a\nb", {}}, true},
        LimitCase{"BrokenUtf8RoomName", CreateRoomRequest{"a\xc3", {}}, true},
        LimitCase{"OverlongUtf8RoomName", CreateRoomRequest{"\xc0\xaf", {}}, true},
        LimitCase{"TooManyPlaces", CreateRoomRequest{"s", WithMax(5)}, true},
        LimitCase{"NegativePlaces", CreateRoomRequest{"s", WithMax(-1)}, true},
        LimitCase{"BigInitialTable",
                  CreateRoomRequest{"s", WithProps({{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}})}, true},
        LimitCase{"TooManyLobbyKeys", CreateRoomRequest{"s", WithLobbyKeys({"a", "b", "c"})}, true},
        LimitCase{"NegativeRandomPlaces", JoinRandomRoomRequest{{}, -2}, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Spaces and letters of more than one byte are accepted, and the name comes back unchanged; the
// name cases refused above contain control characters or malformed UTF-8.
TEST_F(RoomServiceCoreTest, NamesMayBeAnyPrintableUtf8) {
    CorePeer& a = net.Create("a", "Soba čšž 7");
    EXPECT_EQ(a.Last<JoinedRoom>()->room.name, "Soba čšž 7");
}

// Identity and app version are checked as names when connecting. Nine characters exceed the limit
// of 8, and an empty version is refused even with a valid identity.
TEST_F(RoomServiceCoreTest, AnIdentityOrVersionThatIsNoNameIsRefused) {
    RoomServiceCoreOptions options;
    options.limits = SmallLimits();
    net.Reset(options);
    EXPECT_EQ(net.Connect("").Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::BadRequest});
    EXPECT_EQ(net.Connect("012345678").Refusals("connect"),
              std::vector<std::int32_t>{RoomErrorCode::BadRequest});
    EXPECT_EQ(net.Connect("a", "").Refusals("connect"), std::vector<std::int32_t>{RoomErrorCode::BadRequest});
    EXPECT_TRUE(net.Connect("a").Refusals("connect").empty());
}

TEST_F(RoomServiceCoreTest, TheRoomAndConnectionCountsAreBounded) {
    RoomServiceCoreOptions options;
    options.limits.maxRooms = 2;
    options.limits.maxConnections = 3;
    net.Reset(options);
    net.Create("a", "r1");
    net.Create("b", "r2");
    CorePeer& c = net.Create("c", "r3");
    EXPECT_EQ(c.Refusals("createRoom"), std::vector<std::int32_t>{RoomErrorCode::ServiceFull});
    // The refused creator stays connected in the lobby, so all three connections are in use and a
    // fourth gets a false result from Open. Closing one makes room again.
    EXPECT_FALSE(net.core->Open([](const ServerMessagePtr&) {}));
    net.Close(c);
    EXPECT_TRUE(net.core->Open([](const ServerMessagePtr&) {}));
}

TEST_F(RoomServiceCoreTest, TheRoomsLiveInTheStoreTheCoreIsGiven) {
    RoomServiceCoreOptions options;
    options.store = MakeMemoryRoomStore();
    // Keeps a handle of its own on the store, so the test can look into it directly while the core
    // works with the same object.
    const std::shared_ptr<RoomStore> store = options.store;
    net.Reset(options);
    net.Create("a", "r");
    net.Create("b", "s");
    ASSERT_NE(store->Find("2", "r"), nullptr);
    EXPECT_EQ(store->Find("2", "r")->Members().size(), 1u);
    EXPECT_EQ(store->Find("3", "r"), nullptr);
    std::vector<std::string> order;
    store->ForEach("2", [&](const CoreRoom& room) { order.push_back(room.Name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"r", "s"}));
    // The first peer is the creator and only member of "r", so its leaving must delete that room
    // from the shared store and leave "s" in place.
    net.Send(net.peers.front(), LeaveRoomRequest{});
    EXPECT_EQ(store->Find("2", "r"), nullptr);
    EXPECT_EQ(store->Count(), 1u);
}

// Compares addresses, not contents: one message object is built per event and shared by its
// receivers, so a large room or lobby does not cost a copy for each peer.
TEST_F(RoomServiceCoreTest, ASharedEventIsOneObjectForAllItsReceivers) {
    CorePeer& a = net.Create("a", "r");
    CorePeer& b = net.Join("b", "r");
    net.Send(a, SetRoomPropertiesRequest{{{"k", 1}}, {}});
    EXPECT_EQ(a.received.back().get(), b.received.back().get());

    const auto wholeList = [](const CorePeer& p) { return p.received.back().get(); };
    // The list stays in this peer's inbox, which is not cleared, so the object lives to the end of
    // the test and a later list cannot turn up at the same address.
    const auto* first = wholeList(net.Connect("c"));
    EXPECT_EQ(wholeList(net.Connect("d")), first) << "the list did not change";
    // The departure changes the player count, so the full list sent to the returning peer has to
    // be a new object; reusing the old one would show two players.
    net.Send(b, LeaveRoomRequest{});
    EXPECT_EQ(std::get<RoomListUpdate>(*b.received.back()).rooms[0].playerCount, 1) << "a new list";
    EXPECT_NE(b.received.back().get(), first);
}

}  // namespace
}  // namespace cardroom
