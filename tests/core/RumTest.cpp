// The room controller: seating (offline bots, races for a seat, the team picker, added bots), the full room,
// humans who drop out of a running game, the master client's hand-over on pause, and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "Cable.h"
#include "Cards/Card.h"
#include "Core/BotNames.h"
#include "Core/Shared.h"
#include "FakeTable.h"
#include "Platform/Log.h"
#include "Platform/Preferences.h"
#include "RoomService/RoomErrorCode.h"
#include "UI/ConfirmDialog.h"
#include "UI/Popup.h"
#include "UI/SharedDialogs.h"
#include "UI/TeamDialog.h"

namespace cardroom::test {
namespace {

// Counts the bots from one device's point of view. With runs the call inside that device's own
// context, so the static Rum::Players() answers for that device, and each true Bot flag adds one
// to the sum.
int BotsOn(FakeTable& table, std::size_t device) {
    int bots = 0;
    for (Player* player : table.devices[device].With([] { return Rum::Players(); })) bots += player->Bot;
    return bots;
}

// Reads the step from the device's own copy of the room properties, so two devices can be
// compared. A room that has no "step" yet counts as step 0.
std::int32_t RoomStep(TableDevice& device) {
    return device.Room().RoomProperties().GetInt("step").value_or(0);
}

TEST(RumTest, OfflineTheLocalPlayerSitsInOneRandomSeatAmongBots) {
    // With two seats one bot is expected beside the local player, with four seats three.
    for (int seats : {2, 4}) {
        FakeTable table;
        table.AddScreen(table.AddOffline("solo"));
        table.Open(seats);
        ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0); }, 5)) << seats;
        EXPECT_EQ(BotsOn(table, 0), seats - 1);
        const Player* me = table.devices[0].With([] { return Rum::Me(); });
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(me->Id, "solo");
        // Sorted by seat once the game runs.
        const auto players = table.devices[0].With([] { return Rum::Players(); });
        for (std::size_t i = 0; i < players.size(); ++i) EXPECT_EQ(players[i]->Seat, static_cast<int>(i));
    }
    // The free seat is drawn with GRandom, so differently seeded devices sit in different seats.
    std::set<int> seatsTaken;
    // A fixed seat would leave a single entry in the set after all twelve seeds; two different
    // seats are enough to pass. Half a second seats the player, so the loop need not wait for the
    // game to start.
    for (std::int32_t seed = 1; seed <= 12; ++seed) {
        FakeTable table;
        TableDevice& device = table.AddScreen(table.AddOffline("solo", seed));
        table.Open(4);
        table.Run(0.5);
        seatsTaken.insert(device.With([] { return Rum::Me()->Seat; }));
    }
    EXPECT_GT(seatsTaken.size(), 1u);
}

// The three bots go in at once, before the room has any of them, so each must know the names given before it.
// About one seed in fifty draws some name twice.
TEST(RumTest, NoTwoSeatsAtAnOfflineTableGoByTheSameName) {
    // At about one clash in fifty seeds, 600 seeds would meet roughly twelve tables with a
    // repeated name if the bots ignored each other's names. A much shorter loop could pass by
    // luck.
    for (std::int32_t seed = 1; seed <= 600; ++seed) {
        FakeTable table;
        TableDevice& device = table.AddScreen(table.AddOffline("solo", seed));
        table.Open(4);
        ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0); }, 5)) << seed;
        std::set<std::string> names;
        for (const Player* player : device.With([] { return Rum::Players(); }))
            names.insert(player->Username);
        // The set merges equal names, so one repeated name leaves 3 entries instead of 4.
        EXPECT_EQ(names.size(), 4u) << "seed " << seed;
    }
}

TEST(RumTest, TheRoomsSpeedSetsHowLongCardsFly) {
    // Speed 0 gives a flight time of 0.6 and speed 1 halves it to 0.3.
    for (const auto& [speed, cardTime] : {std::pair{0, 0.6}, std::pair{1, 0.3}}) {
        FakeTable table;
        table.AddScreen(table.AddOffline("solo"));
        // The flight time is first set to 0, a value neither speed produces, so the figure read at
        // the end must have been set by opening the room and cannot be a leftover.
        table.devices[0].With([] { Card::SetFlightTime(0); });
        table.Open(4, speed);
        ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0); }, 5)) << speed;
        EXPECT_EQ(table.devices[0].With([] { return Card::FlightTime(); }), cardTime) << speed;
    }
}

TEST(RumTest, OfTwoDevicesAskingForOneSeatOneGetsItAndTheOtherTakesTheNext) {
    FakeTable table;
    table.AddScreen(table.Add("first"));
    table.AddScreen(table.Add("second"));
    table.CreateRoom(table.devices[0], "table", 4, FakeTable::RoomProps(4));
    table.JoinRoom(table.devices[1], "table");
    // Both devices enter before the table runs, so the second asks for seat 0 without knowing of
    // the first one's claim. A Run between the two calls would remove the race.
    table.Enter(0);
    table.Enter(1);
    table.Run(0.5);
    const Player* first = table.devices[0].With([] { return Rum::Me(); });
    const Player* second = table.devices[1].With([] { return Rum::Me(); });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Seat, 0);
    EXPECT_EQ(second->Seat, 1);
    // The single refusal is the second device's claim on seat 0. Zero would mean that the two
    // never competed, and two would mean that its claim on seat 1 was refused as well.
    EXPECT_EQ(table.devices[1].Room().RefusedWrites(), 1u);
}

TEST(RumTest, ANonMasterDeviceInAFourSeatTeamGamePicksATeam) {
    FakeTable table;
    table.AddScreen(table.Add("master"));
    table.AddScreen(table.Add("joiner"));
    // The flag belongs to the joiner's own game and is set before Open, so it is in place when
    // that device enters and has to find a seat.
    table.GameOf(1).UseSeatPicker = true;
    table.Open(4);
    table.Run(0.5);
    TeamDialog* dialog = table.devices[1].With([] { return TeamDialog::Instance(); });
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->ActiveSelf());
    // While the dialog is open the device has claimed no seat, so Me() is null and the master is
    // the only name on the team buttons.
    EXPECT_EQ(table.devices[1].With([] { return Rum::Me(); }), nullptr);
    EXPECT_EQ(dialog->FirstTeamText.Value(), "name of master");
    EXPECT_EQ(dialog->SecondTeamText.Value(), "");
    // The click closes the dialog at once, but the seat exists only after the next Run, because
    // the claim has to go through the room. The master sits in seat 0 and partners sit two apart,
    // so joining the first team means seat 2.
    table.devices[1].With([&] { dialog->FirstTeamButton.Click(); });
    EXPECT_FALSE(dialog->ActiveSelf());
    table.Run(0.5);
    ASSERT_NE(table.devices[1].With([] { return Rum::Me(); }), nullptr);
    EXPECT_EQ(table.devices[1].With([] { return Rum::Me()->Seat; }), 2);
}

TEST(RumTest, AGameWithoutSeatPickerOrATwoSeatRoomTakesTheFirstFreeSeat) {
    // Each pair switches off one of the two conditions for the dialog: four seats without the
    // picker, then the picker with only two seats. In both the master holds seat 0, so the joiner
    // gets seat 1 without being asked.
    for (auto [seats, picker] : {std::pair{4, false}, std::pair{2, true}}) {
        FakeTable table;
        table.AddScreen(table.Add("master"));
        table.AddScreen(table.Add("joiner"));
        table.GameOf(1).UseSeatPicker = picker;
        table.Open(seats);
        table.Run(0.5);
        EXPECT_FALSE(table.devices[1].With([] { return TeamDialog::Instance()->ActiveSelf(); }));
        ASSERT_NE(table.devices[1].With([] { return Rum::Me(); }), nullptr);
        EXPECT_EQ(table.devices[1].With([] { return Rum::Me()->Seat; }), 1);
    }
}

// A name appears when the room is private and the name has fewer than twenty letters. Nineteen
// letters are shown, twenty give an empty text, and a visible room gives an empty text whatever
// the length.
TEST(RumTest, OnlyShortPrivateRoomNamesAreShown) {
    struct Case {
        std::string name;
        bool visible;
        std::string shown;
    };
    const std::string nineteen = "abcdefghijklmnopqrs";
    std::string nineteenWide;
    // Nineteen two-byte letters make 38 bytes. A limit counted in bytes would hide this name, so
    // the case shows that letters are counted.
    for (int i = 0; i < 19; ++i) nineteenWide += "č";
    const std::string tenSlovene = "žščćđŽŠČĆĐ";  // ten letters, twenty bytes
    for (const Case& c :
         {Case{nineteen, false, nineteen}, Case{nineteen + "t", false, ""}, Case{nineteen, true, ""},
          Case{tenSlovene, false, tenSlovene}, Case{nineteenWide, false, nineteenWide},
          Case{nineteenWide + "ž", false, ""}, Case{tenSlovene, true, ""}}) {
        FakeTable table;
        table.AddScreen(table.Add("host"));
        table.CreateRoom(table.devices[0], c.name, 2, FakeTable::RoomProps(2), c.visible);
        table.Enter(0);
        EXPECT_EQ(table.RumOf(0).RoomText.Value(), c.shown) << c.name << " " << c.visible;
    }
}

TEST(RumTest, TheMasterClientAddsBotsUntilTheRoomIsFull) {
    FakeTable table;
    table.AddScreen(table.Add("master"));
    table.AddScreen(table.Add("guest"));
    table.Open(4);
    table.Run(0.5);
    // The humans hold seats 0 and 1, so the first bot must land in seat 2 and the second one fills
    // the table.
    Rum& master = table.RumOf(0);
    EXPECT_TRUE(master.AddBotButton.ActiveSelf());
    EXPECT_FALSE(table.RumOf(1).AddBotButton.ActiveSelf());
    table.devices[0].With([&] { master.AddBotButton.Click(); });
    table.Run(0.5);
    // The bot is counted on the guest's device, although the master added it, which shows that it
    // travelled through the room.
    EXPECT_EQ(BotsOn(table, 1), 1);
    ASSERT_NE(table.SeatOn(1, 2), nullptr);
    EXPECT_TRUE(table.SeatOn(1, 2)->Bot);
    // Three of four seats are taken here, and the game must not start until the last one is
    // filled.
    EXPECT_FALSE(table.GameRunning(0));
    table.devices[0].With([&] { master.AddBotButton.Click(); });
    table.Run(0.5);
    // With no seat left to fill the button goes away even for the master.
    EXPECT_FALSE(master.AddBotButton.ActiveSelf());
    EXPECT_TRUE(table.GameRunning(0));
    EXPECT_TRUE(table.GameRunning(1));
    EXPECT_FALSE(table.devices[0].Room().CurrentRoom().isVisible) << "a full room leaves the room list";
}

TEST(RumTest, ANewMasterOfAFillingRoomGetsTheAddBotButton) {
    FakeTable table;
    table.AddScreen(table.Add("master"));
    table.AddScreen(table.Add("guest"));
    table.Open(4);
    table.Run(0.5);
    // Pausing makes the master give up its role. The guest has already entered without the button,
    // so the button has to be updated when the role changes and not just on entering.
    table.devices[0].With([&] { table.RumOf(0).OnApplicationPause(true); });
    table.Run(0.5);
    EXPECT_TRUE(table.devices[1].Room().IsMasterClient());
    EXPECT_TRUE(table.RumOf(1).AddBotButton.ActiveSelf());
}

// Three humans and a bot play; one human drops out in the middle of a game.
class DropOutTest : public ::testing::Test {
protected:
    // Brings the table into a running game with three humans and one bot. A failed ASSERT here
    // keeps the test body from running, so the tests can rely on a started game and a known
    // leaverSeat.
    void SetUp() override {
        for (const char* name : {"master", "west", "leaver"}) table.AddScreen(table.Add(name));
        table.Open(4);
        table.Run(0.5);
        table.devices[0].With([&] { table.RumOf(0).AddBot(); });
        ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0) && table.GameRunning(1); }, 5));
        // One finished end on the master ensures that play is well under way before anybody
        // leaves.
        ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(0).EndsRun >= 1; }, 120));
        // The seat is read now because the device can no longer be asked for it once it has left
        // the room.
        leaverSeat = table.devices[2].With([] { return Rum::Me()->Seat; });
    }
    FakeTable table;
    // Stays at -1, which is no seat, until SetUp has read the real one.
    int leaverSeat = -1;
};

TEST_F(DropOutTest, TheGameWaitsForTheAbsentHumanUntilTheMasterPutsABotInTheSeat) {
    table.devices[2].With([] { RoomService::Instance().LeaveRoom(); });
    table.Run(0.5);
    for (std::size_t device : {0u, 1u}) {
        const Player* seat = table.SeatOn(device, leaverSeat);
        ASSERT_NE(seat, nullptr) << "the seat keeps its player";
        EXPECT_TRUE(seat->OfflineImage.ActiveSelf());
        EXPECT_EQ(seat->ReplaceWithBotButton.ActiveSelf(), device == 0) << "only the master may replace";
    }
    // Sooner or later the turn comes to the empty seat, and everybody waits.
    auto onTurn = [&](std::size_t device) {
        const Player* current = table.GameOf(device).CurrentPlayer;
        return current && current->Seat == leaverSeat && !table.GameOf(device).HasQueuedStates();
    };
    ASSERT_TRUE(table.RunUntil([&] { return onTurn(0) && onTurn(1); }, 60));
    const auto waitingAt = RoomStep(table.devices[0]);
    // Thirty seconds without a new step show that no device, the master included, plays for the
    // absent human on its own.
    table.Run(30);
    EXPECT_EQ(RoomStep(table.devices[0]), waitingAt);

    Player* abandoned = table.SeatOn(0, leaverSeat);
    table.devices[0].With([&] { abandoned->ReplaceWithBotButton.Click(); });
    table.Run(0.3);
    // Both devices are checked, since the click happens on the master alone and the other one has
    // to learn of the new bot through the room. Nothing of the human may remain: Id, points,
    // country and the offline marks all change.
    for (std::size_t device : {0u, 1u}) {
        const Player* seat = table.SeatOn(device, leaverSeat);
        EXPECT_TRUE(seat->Bot) << device;
        EXPECT_FALSE(seat->Other);
        EXPECT_EQ(seat->Id, "-1");
        EXPECT_NE(std::find(BotNames.begin(), BotNames.end(), seat->Username), BotNames.end());
        EXPECT_EQ(seat->Points, 0);
        EXPECT_FALSE(seat->CountryImage.ActiveSelf());
        EXPECT_FALSE(seat->OfflineImage.ActiveSelf());
        EXPECT_FALSE(seat->ReplaceWithBotButton.ActiveSelf());
    }
    // The name must be drawn once and shared. If each device picked its own from BotNames, the two
    // tables would show different players in one seat.
    EXPECT_EQ(table.SeatOn(0, leaverSeat)->Username, table.SeatOn(1, leaverSeat)->Username);
    // The master plays the new bot at once, and the game goes on on both devices.
    const int ends = table.GameOf(1).EndsRun;
    ASSERT_TRUE(table.RunUntil(
        [&] { return table.GameOf(0).EndsRun >= ends + 1 && table.GameOf(1).EndsRun >= ends + 1; }, 120));
    EXPECT_GT(RoomStep(table.devices[0]), waitingAt);
    EXPECT_EQ(table.GameOf(0).Disagreements() + table.GameOf(1).Disagreements(), 0);
}

TEST_F(DropOutTest, ANewMasterClientMayReplaceTheAbsentHuman) {
    table.devices[2].With([] { RoomService::Instance().LeaveRoom(); });
    table.Run(0.5);
    // This check before the hand-over proves that the button seen later appears because of the new
    // role.
    ASSERT_FALSE(table.SeatOn(1, leaverSeat)->ReplaceWithBotButton.ActiveSelf());
    table.devices[0].With([&] { table.RumOf(0).OnApplicationPause(true); });
    table.Run(0.5);
    ASSERT_TRUE(table.devices[1].Room().IsMasterClient());
    EXPECT_TRUE(table.SeatOn(1, leaverSeat)->ReplaceWithBotButton.ActiveSelf());
    // The neighbouring seat shows that the button belongs to the absent player and not to every
    // seat. The remainder wraps the seat number: (3 + 1) % 4 is 0.
    EXPECT_FALSE(table.SeatOn(1, (leaverSeat + 1) % 4)->ReplaceWithBotButton.ActiveSelf());
}

TEST_F(DropOutTest, AHumanWhoComesBackPlaysTheSeatAgain) {
    table.devices[2].With([] { RoomService::Instance().LeaveRoom(); });
    table.Run(0.5);
    ASSERT_TRUE(table.SeatOn(0, leaverSeat)->OfflineImage.ActiveSelf());
    // The device joins again under the same identity, and the room still holds its player, so it
    // should get its old seat back and not ask for a free one.
    table.JoinRoom(table.devices[2], "table");
    table.Enter(2);
    table.Run(0.5);
    for (std::size_t device : {0u, 1u}) {
        EXPECT_FALSE(table.SeatOn(device, leaverSeat)->OfflineImage.ActiveSelf());
        EXPECT_FALSE(table.SeatOn(device, leaverSeat)->ReplaceWithBotButton.ActiveSelf());
    }
    // The returning device rebuilds the table from the room and takes part again.
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(2); }, 5));
    EXPECT_EQ(table.devices[2].With([] { return Rum::Me()->Seat; }), leaverSeat);
    const int ends = table.GameOf(2).EndsRun;
    // The game stops at the turn of an absent human, so another finished end on the returning
    // device shows that its seat is being played again.
    ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(2).EndsRun >= ends + 1; }, 120));
}

TEST(RumTest, APausedMasterHandsItsRoleOverAndTheBotsMoveOnTheNewMaster) {
    FakeTable table;
    table.AddScreen(table.Add("master"));
    table.AddScreen(table.Add("other"));
    table.Open(4);
    table.Run(0.5);
    table.devices[0].With([&] {
        table.RumOf(0).AddBot();
        table.RumOf(0).AddBot(3);
    });
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0) && table.GameRunning(1); }, 5));
    table.Run(3);
    table.devices[0].With([&] { table.RumOf(0).OnApplicationPause(true); });
    // The paused device runs no frames; the other one goes on alone.
    const auto before = RoomStep(table.devices[1]);
    const Player* bot = table.SeatOn(1, 2);
    // Advancing device 1 by itself for 60 * 20 = 1200 frames keeps the paused device standing
    // still. A call to table.Run here would give device 0 frames as well.
    for (int frame = 0; frame < 60 * 20; ++frame) table.devices[1].context.Advance(TableDevices::Frame);
    EXPECT_TRUE(table.devices[1].Room().IsMasterClient());
    // Whether a bot is Local depends on which device is master. After the hand-over the new master
    // must own the bot's moves, or the game would stop at the bot's turn.
    EXPECT_TRUE(table.devices[1].With([&] { return bot->Local(); }));
    // At least one bot move and the automatic states after it were written by the new master alone.
    EXPECT_GE(RoomStep(table.devices[1]), before + 2);
    // The paused device catches up when it resumes, and the game goes on.
    const int ends = table.GameOf(0).EndsRun;
    // RunUntil drives both devices again, so device 0 first has to work through the steps it
    // missed before it can finish two more ends.
    ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(0).EndsRun >= ends + 2; }, 120));
    // Resuming does not give the role back, and equal steps on both devices show that the former
    // master has caught up fully.
    EXPECT_FALSE(table.devices[0].Room().IsMasterClient());
    EXPECT_EQ(table.GameOf(0).Step(), table.GameOf(1).Step());
}

// Interstitials that load at once and count how often they are shown.
class CountingAds final : public AdNetwork {
public:
    class Ad final : public Interstitial {
    public:
        // The ad keeps a reference to the network's counter, so the count outlives the ad, but the
        // network must live at least as long as the ads it hands out.
        explicit Ad(int& shown) : _shown(shown) {}
        bool IsLoaded() const override { return true; }
        void Show() override { ++_shown; }
        // There is nothing to release here; the unique_ptr returned by Load frees the object.
        void Destroy() override {}

    private:
        int& _shown;
    };
    // Both arguments are ignored. Loads are counted here and shows in the ad, so a test can tell
    // an ad that was prepared from one that was seen.
    std::unique_ptr<Interstitial> Load(const std::string&, const std::vector<std::string>&) override {
        ++loads;
        return std::make_unique<Ad>(shown);
    }
    int loads = 0;
    int shown = 0;
};

TEST(RumTest, TheMasterClientOfARoomWithAnotherHumanNeverShowsAnAdvertisement) {
    FakeTable table;
    std::vector<std::shared_ptr<CountingAds>> ads;
    for (const char* name : {"master", "guest"}) {
        TableDevice& device = table.AddScreen(table.Add(name));
        // Each device gets a network of its own, so ads[0] counts for the master and ads[1] for
        // the guest.
        ads.push_back(std::make_shared<CountingAds>());
        device.With([&] { AdMob::SetNetwork(ads.back()); });
    }
    table.Open(2);
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0) && table.GameRunning(1); }, 5));
    // Both devices make the same call, so any difference in the counters comes from their roles.
    for (std::size_t device = 0; device < 2; ++device) table.devices[device].With([] { Rum::ShowAd(); });
    EXPECT_EQ(ads[0]->loads, 0) << "the master client does not even prepare one";
    EXPECT_EQ(ads[0]->shown, 0);
    EXPECT_EQ(ads[1]->shown, 1);
    EXPECT_EQ(ads[1]->loads, 2) << "the next one is prepared at once";
}

TEST(RumTest, AnOfflinePlayerSeesAdvertisementsBetweenGames) {
    FakeTable table;
    auto ads = std::make_shared<CountingAds>();
    // The network is set before the room opens, so an ad prepared during setup already comes from
    // the counting one. No other human sits at this table, and the ad is expected to be shown.
    table.AddScreen(table.AddOffline("solo")).With([&] { AdMob::SetNetwork(ads); });
    table.Open(4);
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0); }, 5));
    table.devices[0].With([] { Rum::ShowAd(); });
    EXPECT_EQ(ads->shown, 1);
}

TEST(RumTest, AFullRoomIsLoggedForAnalytics) {
    FakeTable table;
    table.AddScreen(table.AddOffline("solo"));
    std::unique_ptr<LogCapture> capture;
    // The capture is made inside With so that it listens to this device's log, and before Open so
    // that it catches the lines written while the room is entered and filled.
    table.devices[0].With([&] { capture = std::make_unique<LogCapture>(); });
    table.Open(4);
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0); }, 5));
    // Bots4 - 3 and Players4 - 1 describe a four-seat table with three bots and one human. Fast -
    // 0 matches the room opened without a speed.
    for (const char* line : {"screen Room", "event Room|FakeGame|Public - 1", "event Room|FakeGame|Fast - 0",
                             "event Room|FakeGame|Bots4 - 3", "event Room|FakeGame|Players4 - 1"})
        EXPECT_TRUE(capture->Contains(line)) << line;
}

TEST(RumTest, TheSoundSwitchShowsAndStoresTheSetting) {
    FakeTable table;
    table.AddScreen(table.AddOffline("solo"));
    // The setting is stored before the room opens, so the switch and its picture have to be read
    // from it during setup.
    table.devices[0].With([] { Shared::SetHasSound(false); });
    table.Open(2);
    Rum& rum = table.RumOf(0);
    EXPECT_FALSE(rum.SoundToggle.IsOn());
    EXPECT_EQ(rum.SoundImage.Sprite(), rum.VolumeMuteSprite);
    table.devices[0].With([&] { rum.SoundToggle.Click(); });
    EXPECT_EQ(rum.SoundImage.Sprite(), rum.VolumeUpSprite);
    EXPECT_TRUE(table.devices[0].With([] { return Shared::HasSound(); }));
    // The fallback of -1 tells a missing entry from a stored 0, so the expected 1 proves that the
    // click saved the setting.
    EXPECT_EQ(table.devices[0].With([] { return Preferences::GetInt("sound", -1); }), 1);
}

// Declared here because the tests for a cut connection use it before its definition.
std::vector<std::string> PopupTexts(TableDevice& device);

// Two humans and two bots play; the second human's connection goes through a cable that the test cuts.
class CutConnectionTest : public ::testing::Test {
protected:
    // The second human is connected by hand instead of through table.Add, since the cable has to
    // be in place before the connection is made. The table then fills with two bots and plays one
    // end.
    void SetUp() override {
        table.AddScreen(table.Add("master"));
        // The cable wraps the server's ordinary connector, so the test can break ben's link while
        // the server and the master carry on.
        cable = std::make_shared<Cable>(table.server.ConnectorFor(nullptr));
        TableDevice& ben = table.devices.emplace_back("ben", 2);
        ben.context.Log().ToStderr(false);
        // The connector has to be set before Connect, or the connection would not run through the
        // cable and cutting it would have no effect.
        ben.Room().SetConnector(cable);
        ben.Room().SetLocalPlayerName("ben");
        ben.Room().Connect("2");
        ASSERT_TRUE(
            table.RunUntil([&] { return ben.Room().CurrentState() == RoomService::State::InLobby; }, 5));
        ben.With([] { SharedDialogs::RegisterDefaultTemplates(); });
        table.AddScreen(ben);
        table.Open(4);
        table.Run(0.5);
        // The bots go in one after the other with 0.3 seconds between them, so the first is in the
        // room when the second looks for a seat.
        for (int bot = 0; bot < 2; ++bot) {
            table.devices[0].With([&] { table.RumOf(0).AddBot(); });
            table.Run(0.3);
        }
        ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0) && table.GameRunning(1); }, 5));
        ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(1).EndsRun >= 1; }, 120));
        seat = table.devices[1].With([] { return Rum::Me()->Seat; });
    }
    FakeTable table;
    std::shared_ptr<Cable> cable;
    int seat = -1;
};

TEST_F(CutConnectionTest, TheTableSaysItIsReconnectingAndTheGameGoesOnInTheSameSeatOnceItIsBack) {
    cable->Cut();
    table.Run(0.2);
    Rum& ben = table.RumOf(1);
    EXPECT_TRUE(ben.ActiveSelf()) << "the table stays";
    EXPECT_TRUE(ben.ConnectionText.ActiveSelf());
    EXPECT_EQ(ben.ConnectionText.Value(), "Connection lost. Reconnecting\u2026");
    EXPECT_TRUE(table.SeatOn(0, seat)->OfflineImage.ActiveSelf()) << "the others see the seat away";

    // Together with the 0.2 seconds above the line is down for 4.2 seconds, which the default
    // reconnection window must allow.
    table.Run(4);
    cable->Restore();
    table.Run(1.5);
    EXPECT_FALSE(ben.ConnectionText.ActiveSelf());
    EXPECT_FALSE(table.SeatOn(0, seat)->OfflineImage.ActiveSelf());
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(1); }, 5));
    EXPECT_EQ(table.devices[1].With([] { return Rum::Me()->Seat; }), seat);
    // The seats are also checked on the returned device: having missed messages must not leave it
    // showing somebody as away.
    for (Player* player : table.devices[1].With([] { return Rum::Players(); }))
        EXPECT_FALSE(player->OfflineImage.ActiveSelf()) << player->Seat;
    const int ends = table.GameOf(1).EndsRun;
    ASSERT_TRUE(table.RunUntil(
        [&] { return table.GameOf(0).EndsRun >= ends + 1 && table.GameOf(1).EndsRun >= ends + 1; }, 120));
    EXPECT_EQ(table.GameOf(0).Disagreements() + table.GameOf(1).Disagreements(), 0);
    // Equal properties show that ben's copy of the room contains what was written while he was cut
    // off.
    EXPECT_EQ(table.devices[0].Room().RoomProperties(), table.devices[1].Room().RoomProperties());
}

TEST_F(CutConnectionTest, TheTableSetUpAgainIsNeitherANewScreenNorANewRoomAndKeepsItsInterstitial) {
    auto ads = std::make_shared<CountingAds>();
    std::unique_ptr<LogCapture> capture;
    TableDevice& ben = table.devices[1];
    ben.With([&] {
        AdMob::SetNetwork(ads);
        // The ad is requested by hand, which makes the load count 1 before the cut. Setting up the
        // table again must keep this one.
        Rum::State().Ad = AdMob::RequestInterstitial();
        // The capture starts when the game is already running, so the lines from the first entry
        // are not in it and a "screen Room" line could only come from the second setup.
        capture = std::make_unique<LogCapture>();
    });
    cable->Cut();
    table.Run(4);
    cable->Restore();
    ASSERT_TRUE(table.RunUntil(
        [&] { return !table.RumOf(1).ConnectionText.ActiveSelf() && table.GameRunning(1); }, 5));
    table.Run(1);
    EXPECT_FALSE(capture->Contains("screen Room"));
    for (const std::string& line : capture->Lines()) EXPECT_FALSE(line.starts_with("event Room|")) << line;
    // Only a game's end, by showing the interstitial, asks for the next one.
    EXPECT_EQ(ads->loads, 1 + ads->shown);
    EXPECT_TRUE(ben.With([] { return static_cast<bool>(Rum::State().Ad); }));
}

TEST_F(CutConnectionTest, AfterTheReconnectionWindowThePlayerIsBackInTheLobbyAndToldWhy) {
    // The window is shortened to 3 seconds. The check after 2 seconds falls inside it and the one
    // after 4 seconds falls outside.
    table.devices[1].Room().SetReconnectWindow(3);
    cable->Cut();
    table.Run(2);
    EXPECT_TRUE(table.RumOf(1).ActiveSelf());
    table.Run(2);
    EXPECT_FALSE(table.RumOf(1).ActiveSelf());
    EXPECT_EQ(PopupTexts(table.devices[1]),
              (std::vector<std::string>{"The connection was lost for too long: you have left the room."}));
}

TEST(RumTest, AGiftSentToThisDeviceShowsANoticeForThreeSeconds) {
    FakeTable table;
    table.AddScreen(table.Add("giver"));
    table.AddScreen(table.Add("receiver"));
    table.devices[1].With([] { SharedDialogs::RegisterDefaultTemplates(); });
    table.Open(2);
    // The giver calls the receiver directly through the room service. The notice takes its name
    // from the argument "Ann", not from the calling device.
    table.devices[0].With([] { RoomService::Instance().Call("receiver", "GiftReceived", {"Ann"}); });
    table.Run(0.2);
    auto notices = [&] {
        return table.devices[1].With([] {
            std::vector<std::string> texts;
            for (Popup* popup : DeviceContext::Current().Scene().FindObjectsOfType<Popup>())
                if (popup->ActiveInHierarchy()) texts.push_back(popup->Label.Value());
            return texts;
        });
    };
    EXPECT_EQ(notices(), (std::vector<std::string>{"User Ann sent you a gift."}));
    // The notice is looked for 0.2 seconds after the call and again after 3.2 seconds, just past
    // its three seconds.
    table.Run(3.0);
    EXPECT_TRUE(notices().empty());
}

// Returns the texts of the popups that are visible on the device. Popups that exist in the scene
// but are hidden, themselves or through a parent, are left out, so an empty result means the
// player sees none.
std::vector<std::string> PopupTexts(TableDevice& device) {
    return device.With([] {
        std::vector<std::string> texts;
        for (Popup* popup : DeviceContext::Current().Scene().FindObjectsOfType<Popup>())
            if (popup->ActiveInHierarchy()) texts.push_back(popup->Label.Value());
        return texts;
    });
}

TEST(RumTest, AWriteTheRoomRefusesForGoodIsShownToThePlayerAndLoggedButALostSeatRaceIsNot) {
    FakeTable table;
    for (const char* name : {"first", "second", "third"}) {
        TableDevice& device = table.AddScreen(table.Add(name));
        device.With([] { SharedDialogs::RegisterDefaultTemplates(); });
    }
    // The third player's name is longer than the room takes a string: his seat claim can never be applied.
    table.devices[2].With([] { LocalProfile::Current().Name = std::string(5000, 'n'); });
    // A deque leaves its elements in place as it grows. In a vector, adding the second capture
    // could move the first one while it is attached to a device's log.
    std::deque<LogCapture> logs;
    for (TableDevice& device : table.devices) device.With([&] { logs.emplace_back(); });
    table.CreateRoom(table.devices[0], "table", 4, FakeTable::RoomProps(4));
    table.JoinRoom(table.devices[1], "table");
    table.JoinRoom(table.devices[2], "table");
    for (std::size_t i = 0; i < 3; ++i) table.Enter(i);  // all three ask for seat 0 at once
    table.Run(0.5);

    EXPECT_EQ(table.devices[1].Room().RefusedWrites(), 1u) << "the second device lost the race for seat 0";
    EXPECT_NE(table.SeatOn(1, 1), nullptr);
    for (std::size_t i : {0u, 1u}) {
        EXPECT_TRUE(PopupTexts(table.devices[i]).empty()) << i;
        // A lost race is part of normal seating and is settled by taking another seat, so it must
        // leave neither a popup nor an error line.
        for (const std::string& line : logs[i].Lines())
            EXPECT_EQ(line.find("refused a write"), std::string::npos) << i << ": " << line;
    }
    // Every seat it asks for is refused, and each refusal is told.
    const auto shown = PopupTexts(table.devices[2]);
    ASSERT_FALSE(shown.empty());
    for (const std::string& text : shown)
        EXPECT_NE(text.find("4096"), std::string::npos) << "the service's words for the limit: " << text;
    const auto& lines = logs[2].Lines();
    // Counting the lines with the BadRequest code and comparing them with the popups catches a
    // refusal that was shown but not logged, and the reverse.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) {
                      return line.find("The room refused a write: " +
                                       std::to_string(RoomErrorCode::BadRequest)) != std::string::npos;
                  })),
              shown.size())
        << "an error line with each";
    EXPECT_EQ(table.devices[2].With([] { return Rum::Me(); }), nullptr);
}

TEST(RumTest, LeavingAsksFirstWhenConfirmationIsOn) {
    FakeTable table;
    table.AddScreen(table.AddOffline("solo"));
    table.devices[0].With([] {
        SharedDialogs::RegisterDefaultTemplates();
        Shared::SetHasConfirmation(true);
    });
    table.Open(2);
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0); }, 5));
    // The click may only open the dialog. The table has to stay active until the player confirms.
    table.devices[0].With([&] { table.RumOf(0).ExitButton.Click(); });
    ConfirmDialog* confirm = table.devices[0].With([] { return SharedDialogs::ConfirmDialog(); });
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsShown());
    EXPECT_EQ(confirm->ContentText.Value(), "Do you want to leave the room?");
    EXPECT_EQ(confirm->ConfirmText.Value(), "LEAVE");
    EXPECT_TRUE(table.RumOf(0).ActiveSelf());
    table.devices[0].With([&] { confirm->ConfirmButton.Click(); });
    table.Run(0.5);
    EXPECT_FALSE(table.RumOf(0).ActiveSelf());
    EXPECT_FALSE(table.GameRunning(0));
    // The list of players is read through a static call and so outlasts the table. It must be
    // empty, or the next room would start with the old players.
    EXPECT_TRUE(table.devices[0].With([] { return Rum::Players().empty(); }));
}

// Confirmation is not switched on here, so the test relies on its being off by default. Even an
// offline device ends up in the lobby state after leaving.
TEST(RumTest, WithoutConfirmationTheExitButtonLeavesAtOnce) {
    FakeTable table;
    table.AddScreen(table.AddOffline("solo"));
    table.Open(2);
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0); }, 5));
    table.devices[0].With([&] { table.RumOf(0).ExitButton.Click(); });
    table.Run(0.5);
    EXPECT_FALSE(table.RumOf(0).ActiveSelf());
    EXPECT_EQ(table.devices[0].Room().CurrentState(), RoomService::State::InLobby);
}

}  // namespace
}  // namespace cardroom::test
