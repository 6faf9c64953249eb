// The game framework: activation, the state queue and loop, the compare-and-set of the successor writes,
// and the timing constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "Cards/Card.h"

#include "Core/RoomTiming.h"
#include "FakeTable.h"
#include "Platform/Log.h"

namespace cardroom::test {
namespace {

// The log lines of a device that match a pattern, in order.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& pattern) {
    const std::regex re(pattern);
    std::vector<std::string> found;
    for (const auto& line : lines)
        if (std::regex_match(line, re)) found.push_back(line);
    return found;
}

class GameBaseTest : public ::testing::Test {
protected:
    // One offline device whose player sits among bots.
    void OpenOffline(std::int32_t seats) {
        table.AddScreen(table.AddOffline("solo"));
        table.Open(seats);
    }
    FakeTable table;
};

TEST_F(GameBaseTest, ActivationRunsItsStepsInOrderAndRequeuesTheRoomsState) {
    OpenOffline(2);
    FakeGame& game = table.GameOf(0);
    std::unique_ptr<LogCapture> capture;
    // The game starts in the frame in which the last seat is taken; capture from the first frame on.
    table.devices[0].With([&] { capture = std::make_unique<LogCapture>(); });
    ASSERT_TRUE(table.RunUntil([&] { return game.ActiveSelf(); }, 5));
    const std::vector<std::string> expected = {
        "teams",          "copy hand",      "activate Hand0", "copy hand",      "activate Hand1",
        "activate Pile0", "activate Pile1", "activate Deck",  "activate Board", "keys step 0 current 0"};
    EXPECT_EQ(game.Journal, expected);
    EXPECT_EQ(game.TurnTime, 20);
    table.devices[0].With([&] {
        for (Player* player : Rum::Players()) {
            ASSERT_NE(player->Hand, nullptr);
            EXPECT_EQ(player->Hand->Parent(), player);
            EXPECT_EQ(player->Hand->SiblingIndex(), 0) << "drawn under the seat's other elements";
            EXPECT_EQ(player->Hand->AreCardsShown, player->Me);
            EXPECT_EQ(player->Hand->Transform().Scale, (player->Me ? Vec2{1.9, 1.9} : Vec2{1, 1}));
        }
    });
    // The room's current state (Start, step 0) is queued and run again: its arrival line, then its start.
    table.Step();
    const auto lines = capture->Lines();
    const auto arrival = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return std::regex_match(l, std::regex("Start 0\t[0-9]+\\.[0-9]{3}"));
    });
    const auto start = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return std::regex_match(l, std::regex("Start\t[0-9]+\\.[0-9]{3}"));
    });
    ASSERT_NE(arrival, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_NE(start, lines.end());
    EXPECT_LT(arrival, start);
    EXPECT_EQ(game.StartsWithState, FakeGame::Start);
}

TEST_F(GameBaseTest, ChangesWithoutStateQueueNothingAndUnknownStatesAreOutOfRange) {
    OpenOffline(2);
    FakeGame& game = table.GameOf(0);
    ASSERT_TRUE(table.RunUntil([&] { return game.ActiveSelf(); }, 5));
    table.devices[0].With([&] {
        game.BufferedStatesQueue.clear();
        game.OnRoomPropertiesChanged({{"Board", StringArray{"0-12"}}, {"current", 1}});
        EXPECT_TRUE(game.BufferedStatesQueue.empty());
        EXPECT_THROW(game.OnRoomPropertiesChanged({{"state", 5}}), std::out_of_range);
        EXPECT_THROW(game.OnRoomPropertiesChanged({{"state", -1}}), std::out_of_range);
        EXPECT_TRUE(game.BufferedStatesQueue.empty());
        game.OnRoomPropertiesChanged({{"state", FakeGame::Shuffle}, {"seed", 7}});
        EXPECT_EQ(game.BufferedStatesQueue.size(), 1u);
    });
    // Written by another device, an unknown state is logged and the game goes on.
    LogCapture* capture = nullptr;
    std::unique_ptr<LogCapture> owned;
    table.devices[0].With([&] {
        owned = std::make_unique<LogCapture>();
        capture = owned.get();
        RoomService::Instance().SetRoomProperties({{"state", 9}});
    });
    const auto before = game.StatesRun();
    table.Run(3);
    EXPECT_FALSE(Matching(capture->Lines(), "Refused a state: .*").empty());
    EXPECT_GT(game.StatesRun(), before);
}

// A room that names a seat this table lacks (a faulty or hostile device wrote it) does not stop the
// controller from starting: the fault is logged, the first seat stands in, and the game runs on.
TEST_F(GameBaseTest, ARoomNamingASeatTheTableLacksIsLoggedAndTheFirstSeatStandsIn) {
    table.AddScreen(table.AddOffline("solo"));
    PropertyTable props = FakeTable::RoomProps(2);
    props.Set("current", 7);
    table.CreateRoom(table.devices[0], "table", 2, props, true);
    std::unique_ptr<LogCapture> capture;
    table.devices[0].With([&] { capture = std::make_unique<LogCapture>(); });
    table.Enter(0);
    FakeGame& game = table.GameOf(0);
    ASSERT_TRUE(table.RunUntil([&] { return game.ActiveSelf(); }, 5));
    EXPECT_TRUE(capture->Contains("Refused the room's \"current\": no seat 7 at a table of 2"))
        << ::testing::PrintToString(capture->Lines());
    ASSERT_NE(game.CurrentPlayer, nullptr);
    EXPECT_EQ(game.CurrentPlayer->Seat, 0);
    const auto before = game.StatesRun();
    table.Run(3);
    EXPECT_GT(game.StatesRun(), before);
}

TEST_F(GameBaseTest, AStateThatFailsIsLoggedAndTheLoopGoesOn) {
    OpenOffline(2);
    FakeGame& game = table.GameOf(0);
    game.FailNextShuffle = true;
    std::unique_ptr<LogCapture> capture;
    table.devices[0].With([&] { capture = std::make_unique<LogCapture>(); });
    ASSERT_TRUE(table.RunUntil([&] { return game.EndsRun >= 1; }, 60));
    EXPECT_TRUE(capture->Contains("State Shuffle failed: a broken shuffle"));
    EXPECT_FALSE(game.FailNextShuffle);
}

TEST_F(GameBaseTest, TheLoopRunsOneStateAtATimeInArrivalOrder) {
    OpenOffline(2);
    FakeGame& game = table.GameOf(0);
    std::unique_ptr<LogCapture> capture;
    table.devices[0].With([&] { capture = std::make_unique<LogCapture>(); });
    ASSERT_TRUE(table.RunUntil([&] { return game.EndsRun >= 2; }, 120));
    EXPECT_EQ(*std::max_element(game.RunningPeaks.begin(), game.RunningPeaks.end()), 1);
    // Each state writes its successor before its own wait, so the successor's arrival line comes before the
    // line of its start, and lines alternate in the room's step order.
    const auto states = Matching(capture->Lines(), "[A-Za-z]+( [0-9]+)?\t[0-9.]+");
    std::vector<std::string> kinds;
    for (const auto& line : states) kinds.push_back(line.find(' ') != std::string::npos ? "arrive" : "start");
    ASSERT_GE(kinds.size(), 6u);
    for (std::size_t i = 0; i + 1 < kinds.size(); i += 2) {
        EXPECT_EQ(kinds[i], "arrive") << states[i];
        EXPECT_EQ(kinds[i + 1], "start") << states[i + 1];
    }
    table.devices[0].With(
        [&] { EXPECT_EQ(game.Step(), RoomService::Instance().RoomProperties().GetInt("step")); });
}

TEST_F(GameBaseTest, OfTwoDevicesWritingTheSameStepOneWriteIsAppliedAndBothRunIt) {
    table.AddScreen(table.Add("north"));
    table.AddScreen(table.Add("south"));
    table.Open(2);
    ASSERT_TRUE(
        table.RunUntil([&] { return table.GameOf(0).EndsRun >= 2 && table.GameOf(1).EndsRun >= 2; }, 120));
    FakeGame& north = table.GameOf(0);
    FakeGame& south = table.GameOf(1);
    // Each device drew its own seed, and both shuffled with the one that was written.
    EXPECT_EQ(north.Seeds, south.Seeds);
    ASSERT_GE(north.Seeds.size(), 2u);
    // Both humans hold their next move, so both devices come to rest in the same Play state.
    north.HumanPaused = south.HumanPaused = true;
    table.Run(5);
    // Every automatic state was written by both devices; exactly one of each pair was refused.
    std::uint64_t refused = 0;
    for (auto& device : table.devices) refused += device.Room().RefusedWrites();
    EXPECT_GT(refused, 0u);
    const auto written = table.server.WithCore([](RoomServiceCore& core) { return core.Stats(); });
    EXPECT_EQ(written.refusedWrites, refused);
    // Both ran the same number of states as the room went through.
    const auto step = table.devices[0].Room().RoomProperties().GetInt("step").value_or(0);
    EXPECT_EQ(north.Step(), step);
    EXPECT_EQ(south.Step(), step);
}

TEST_F(GameBaseTest, EachDeviceSeesItsOwnTeamsPileLowAndLeavingPutsThePilesBack) {
    for (int i = 0; i < 4; ++i) table.AddScreen(table.Add("seat" + std::to_string(i)));
    table.Open(4);
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0) && table.GameRunning(3); }, 10));
    for (std::size_t i = 0; i < 4; ++i) {
        FakeGame& game = table.GameOf(i);
        const int seat = table.devices[i].With([] { return Rum::Me()->Seat; });
        const CardStack* own = seat % 2 == 0 ? game.FirstPile : game.SecondPile;
        EXPECT_EQ(own->Transform().Position, (Vec2{0, -300})) << "seat " << seat;
        table.devices[i].With([&] {
            for (Player* player : Rum::Players()) {
                EXPECT_EQ(player->Team, TeamOfSeat(player->Seat));
                EXPECT_EQ(player->Pile, player->Seat % 2 == 0 ? game.FirstPile : game.SecondPile);
            }
        });
    }
    for (std::size_t i = 0; i < 4; ++i) table.devices[i].With([&] { table.RumOf(i).LeaveRoom(); });
    table.Run(1);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(table.GameRunning(i));
        EXPECT_EQ(table.GameOf(i).FirstPile->Transform().Position, (Vec2{0, -300}));
        EXPECT_EQ(table.GameOf(i).SecondPile->Transform().Position, (Vec2{0, 300}));
    }
}

TEST_F(GameBaseTest, TheAgreementCheckNoticesStacksThatLeftTheRoomsView) {
    table.AddScreen(table.AddOffline("solo"));
    PropertyTable props = FakeTable::RoomProps(2);
    props.Set("Deck", StringArray{"0-12", "1-8"});
    table.CreateRoom(table.devices[0], "table", 2, props);
    FakeGame& game = table.GameOf(0);
    game.SetAgreementCheck(true);
    game.CardsInPlay = 2;
    table.Enter(0);
    ASSERT_TRUE(table.RunUntil([&] { return game.StatesRun() >= 3; }, 10));
    EXPECT_EQ(game.Disagreements(), 0);
    ASSERT_EQ(game.Deck->Cards.size(), 2u);
    EXPECT_EQ(game.GetCard("1-8"), game.Deck->Cards[1]);
    EXPECT_EQ(game.GetCard("2-8"), nullptr);
    EXPECT_EQ(game.GetCards({"1-8", "0-12"}), (std::vector<Card*>{game.Deck->Cards[1], game.Deck->Cards[0]}));
    std::unique_ptr<LogCapture> capture;
    table.devices[0].With([&] { capture = std::make_unique<LogCapture>(); });
    // A card that leaves this device's deck without a write: the next state finds the stacks differ.
    std::swap(game.Deck->Cards[0], game.Deck->Cards[1]);
    const auto run = game.StatesRun();
    ASSERT_TRUE(table.RunUntil([&] { return game.StatesRun() > run + 1; }, 10));
    EXPECT_GE(game.Disagreements(), 1);
    EXPECT_FALSE(Matching(capture->Lines(), "Stacks differ from the room at step [0-9]+").empty());
}

// The end of a game writes every seat's new total with its successor; each device shows the room's totals.
TEST_F(GameBaseTest, PointsCountOnceEvenWhenTheEndOfGameWriteArrivesBeforeTheDeviceRanItsEnd) {
    table.AddScreen(table.Add("prompt"));
    // Everything reaches this device a second late, so the winning end-of-game write of the other device
    // arrives together with the End state itself, before this device has run it.
    table.AddScreen(table.Add("late", DeliveryDelay{1.0, 1.0}));
    table.Open(2);
    constexpr int games = 4;
    ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(1).EndsRun >= games; }, 600));
    table.Run(3);  // the last totals reach the late device
    FakeGame& late = table.GameOf(1);
    // The late device saw the raised totals when its own End began: the reordered case did happen.
    ASSERT_GE(late.PointsAtEnd.size(), 2u);
    EXPECT_EQ(late.PointsAtEnd[1], (std::vector<std::int32_t>{2, 4}));
    for (std::size_t device = 0; device < 2; ++device) {
        const PropertyTable& room = table.devices[device].Room().RoomProperties();
        for (int seat = 0; seat < 2; ++seat) {
            const std::int32_t expected = games * (seat + 1);
            EXPECT_EQ(room.GetInt(Player::PropPoints(seat)), expected) << device << " " << seat;
            EXPECT_EQ(table.SeatOn(device, seat)->Points, expected) << device << " " << seat;
            EXPECT_EQ(table.SeatOn(device, seat)->ScoreText.Value(), "[" + std::to_string(expected) + "]");
        }
    }
}

TEST(RoomTimingTest, SpeedAndSeatsGiveTheCardAndBotTimes) {
    struct Case {
        int speed, seats;
        double cardTime, botTime;
    };
    for (const Case& c :
         {Case{1, 2, 0.3, 0.5}, Case{0, 2, 0.6, 0.5}, Case{0, 4, 0.6, 1.5}, Case{1, 4, 0.3, 1.0}}) {
        RoomTiming timing;
        timing.Set(c.speed, c.seats);
        EXPECT_EQ(timing.CardTime, c.cardTime) << c.speed << " " << c.seats;
        EXPECT_EQ(timing.BotTime, c.botTime) << c.speed << " " << c.seats;
    }
}

}  // namespace
}  // namespace cardroom::test
