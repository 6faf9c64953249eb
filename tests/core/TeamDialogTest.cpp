// The team choice of a joining player in a four-seat team game.
#include <gtest/gtest.h>

#include "FakeTable.h"
#include "Localization/Translate.h"
#include "UI/TeamDialog.h"

namespace cardroom::test {
namespace {

class TeamDialogTest : public ::testing::Test {
protected:
    // The master in seat 0 and a guest in seat 1; a third device joins with the team dialog.
    void SetUp() override {
        table.AddScreen(table.Add("master"));
        table.AddScreen(table.Add("guest"));
        table.Open(4);
        table.Run(0.5);
        table.AddScreen(table.Add("joiner"));
        table.GameOf(2).UseSeatPicker = true;
    }
    void Join(std::size_t device = 2) {
        table.JoinRoom(table.devices[device], "table");
        table.Enter(device);
    }
    TeamDialog& Dialog(std::size_t device = 2) {
        return *table.devices[device].With([] { return TeamDialog::Instance(); });
    }
    int JoinerSeat(std::size_t device = 2) {
        table.Run(0.5);
        const Player* me = table.devices[device].With([] { return Rum::Me(); });
        return me ? me->Seat : -1;
    }
    FakeTable table;
};

TEST_F(TeamDialogTest, ShowsEachTeamsNamesAndSeatsTheJoinerInTheChosenTeam) {
    Join();
    table.Run(0.1);
    ASSERT_TRUE(Dialog().ActiveSelf());
    const auto teams = table.devices[2].With([&] { return Dialog().TeamPlayers(); });
    ASSERT_EQ(teams.at(Team::First).size(), 1u);
    EXPECT_EQ(teams.at(Team::First)[0]->Seat, 0);
    ASSERT_EQ(teams.at(Team::Second).size(), 1u);
    EXPECT_EQ(teams.at(Team::Second)[0]->Seat, 1);
    EXPECT_EQ(Dialog().FirstTeamText.Value(), "name of master");
    EXPECT_EQ(Dialog().SecondTeamText.Value(), "name of guest");
    table.devices[2].With([&] { Dialog().SecondTeamButton.Click(); });
    EXPECT_FALSE(Dialog().ActiveSelf());
    EXPECT_EQ(JoinerSeat(), 3) << "the next odd seat";
}

TEST_F(TeamDialogTest, EachTeamIsCaptionedInTheChosenLanguageEvenWhenItIsEmpty) {
    // The guest leaves: the second team has nobody in it.
    table.devices[1].With([] { RoomService::Instance().LeaveRoom(); });
    table.Run(0.5);
    table.devices[2].With([] { Translate::LoadLanguage(Language::Slovene); });
    Join();
    table.Run(0.1);
    ASSERT_TRUE(Dialog().ActiveSelf());
    EXPECT_EQ(Dialog().FirstTeamLabel.Value(), "Prva ekipa");
    EXPECT_EQ(Dialog().SecondTeamLabel.Value(), "Druga ekipa");
    EXPECT_EQ(Dialog().FirstTeamText.Value(), "name of master");
    EXPECT_EQ(Dialog().SecondTeamText.Value(), "");
    table.devices[2].With([] { Translate::LoadLanguage(Language::English); });
    EXPECT_EQ(Dialog().FirstTeamLabel.Value(), "First team");
    EXPECT_EQ(Dialog().SecondTeamLabel.Value(), "Second team");
}

TEST_F(TeamDialogTest, ATeamNamesItsPlayersOnePerLine) {
    table.devices[0].With([&] { table.RumOf(0).AddBot(2); });
    table.Run(0.5);
    Join();
    // The first team is full: the dialog picks the second team by itself, in its first frame.
    EXPECT_FALSE(Dialog().ActiveSelf());
    const std::string bot = table.SeatOn(2, 2)->Username;
    EXPECT_EQ(Dialog().FirstTeamText.Value(), "name of master\n" + bot);
    EXPECT_EQ(JoinerSeat(), 3);
}

TEST_F(TeamDialogTest, WhenATeamFillsWhileItIsOpenTheOtherTeamIsChosen) {
    Join();
    table.Run(0.1);
    ASSERT_TRUE(Dialog().ActiveSelf());
    table.devices[0].With([&] { table.RumOf(0).AddBot(3); });
    table.Run(0.1);
    EXPECT_FALSE(Dialog().ActiveSelf());
    EXPECT_EQ(JoinerSeat(), 2);
}

TEST_F(TeamDialogTest, AJoinerGetsTheLowerSeatOfATeamWhenItWasLeftWhileTheUpperSeatIsTaken) {
    Join();
    table.Run(0.1);
    table.devices[2].With([&] { Dialog().SecondTeamButton.Click(); });
    ASSERT_EQ(JoinerSeat(), 3);
    // The guest in seat 1 leaves while the room is still filling: the second team has seat 1 free, seat 3
    // taken.
    table.devices[1].With([] { RoomService::Instance().LeaveRoom(); });
    table.Run(0.5);
    ASSERT_EQ(table.SeatOn(0, 1), nullptr);
    table.AddScreen(table.Add("late"));
    table.GameOf(3).UseSeatPicker = true;
    Join(3);
    table.Run(0.1);
    ASSERT_TRUE(Dialog(3).ActiveSelf());
    table.devices[3].With([&] { Dialog(3).SecondTeamButton.Click(); });
    EXPECT_EQ(JoinerSeat(3), 1);
    ASSERT_NE(table.SeatOn(0, 3), nullptr);
    EXPECT_EQ(table.SeatOn(0, 3)->Username, "name of joiner") << "the upper seat stays with its player";
}

}  // namespace
}  // namespace cardroom::test
