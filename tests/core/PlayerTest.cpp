// Seats: relative placement from every seat, the per-seat keys, bots, and seats freed while the room fills.
#include <gtest/gtest.h>

#include "Core/BotNames.h"
#include "Core/Sprites.h"
#include "FakeTable.h"

namespace cardroom::test {
namespace {

// Gives "none" both for a seat nobody has taken and for a player not yet placed at an anchor, so a
// test that must tell these apart checks the pointer as well.
std::string AnchorOf(const Player* player) {
    return player && player->Parent() ? player->Parent()->Name() : "none";
}

class PlayerTest : public ::testing::Test {
protected:
    // `count` devices enter a room of `seats` one after another; device i takes seat i.
    void Seat(int count, int seats) {
        // All devices are added before the room opens, and the half second afterwards lets their
        // joins reach every device. The ids matter, since later tests expect names built from
        // them, such as "name of human0".
        for (int i = 0; i < count; ++i) table.AddScreen(table.Add("human" + std::to_string(i)));
        table.Open(seats);
        table.Run(0.5);
    }
    // The server's own count of property writes it applied, which shows whether a call on a device
    // sent anything at all.
    std::uint64_t AppliedWrites() {
        return table.server.WithCore([](RoomServiceCore& core) { return core.Stats().appliedWrites; });
    }
    FakeTable table;
};

TEST_F(PlayerTest, EveryDeviceSeesItsOwnSeatAtTheBottomAndTheOthersInTurnOrder) {
    Seat(4, 4);
    // anchors[own seat][seat]: the next seat in turn order (seat + 1) sits at "Seat3", the seat across at
    // "Seat2", seat - 1 at "Seat1".
    const std::string anchors[4][4] = {{"Seat0", "Seat3", "Seat2", "Seat1"},
                                       {"Seat1", "Seat0", "Seat3", "Seat2"},
                                       {"Seat2", "Seat1", "Seat0", "Seat3"},
                                       {"Seat3", "Seat2", "Seat1", "Seat0"}};
    for (std::size_t own = 0; own < 4; ++own) {
        // With runs the call as that device, so Me gives the seat of this device and not of
        // another one in the same process.
        ASSERT_EQ(table.devices[own].With([] { return Rum::Me(); }),
                  table.SeatOn(own, static_cast<int>(own)));
        for (int seat = 0; seat < 4; ++seat) {
            const Player* player = table.SeatOn(own, seat);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(AnchorOf(player), anchors[own][seat]) << "own seat " << own << ", seat " << seat;
            // The distance is counted from the own seat backwards and is also the number of the
            // anchor. Own seat 1 looking at seat 2 gives -1, which becomes 3 and so "Seat3". The 4
            // is added because the remainder of a negative number is negative in C++.
            EXPECT_EQ(player->RelSeat, ((static_cast<int>(own) - seat) % 4 + 4) % 4);
            EXPECT_EQ(player->Me, static_cast<int>(own) == seat);
            EXPECT_EQ(player->Other, static_cast<int>(own) != seat);
            EXPECT_FALSE(player->Bot);
            EXPECT_EQ(player->GiftButton.ActiveSelf(), player->Other);
        }
    }
}

TEST_F(PlayerTest, InATwoSeatRoomTheOtherPlayerSitsAcross) {
    Seat(2, 2);
    EXPECT_EQ(AnchorOf(table.SeatOn(1, 1)), "Seat0");
    EXPECT_EQ(AnchorOf(table.SeatOn(1, 0)), "Seat2");
    EXPECT_EQ(AnchorOf(table.SeatOn(0, 1)), "Seat2");
    // With two seats the distance is 1 but the anchor is "Seat2", so here the anchor cannot be
    // taken straight from RelSeat.
    EXPECT_EQ(table.SeatOn(1, 0)->RelSeat, 1);
}

TEST_F(PlayerTest, SeatsTakenBeforeTheOwnSeatArePlacedWhenItArrives) {
    Seat(3, 4);
    table.AddScreen(table.Add("late"));
    table.JoinRoom(table.devices[3], "table");
    table.Enter(3);
    // The newcomer knows the three seats already but not its own, and without that there is
    // nothing to place them relative to. Once its seat 3 arrives, seat 0 is at distance 3 and seat
    // 2 at distance 1.
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(AnchorOf(table.SeatOn(3, seat)), "none") << seat;
    table.Run(0.5);
    ASSERT_NE(table.SeatOn(3, 3), nullptr);
    EXPECT_EQ(AnchorOf(table.SeatOn(3, 3)), "Seat0");
    EXPECT_EQ(AnchorOf(table.SeatOn(3, 0)), "Seat3");
    EXPECT_EQ(AnchorOf(table.SeatOn(3, 2)), "Seat1");
}

TEST_F(PlayerTest, ASeatShowsItsKeysAndTheOwnSeatCannotBeGifted) {
    Seat(2, 4);
    const Player* other = table.SeatOn(1, 0);
    EXPECT_EQ(other->Username, "name of human0");
    EXPECT_EQ(other->NameText.Value(), "name of human0");
    EXPECT_EQ(other->ScoreText.Value(), "[0]");
    EXPECT_EQ(other->AvatarImage.Sprite(), "fox-2213");
    EXPECT_EQ(other->CountryImage.Sprite(), "Iceland");
    EXPECT_TRUE(other->GiftButton.Interactable());
    const Player* own = table.SeatOn(1, 1);
    EXPECT_FALSE(own->GiftButton.ActiveSelf());
    EXPECT_FALSE(own->GiftButton.Interactable());
    // The own seat has a layout of its own, and these positions fix it.
    EXPECT_EQ(own->StateImage.Transform().Position, (Vec2{0, 70}));
    EXPECT_EQ(own->CountryImage.Transform().Position, (Vec2{30, 20}));
    EXPECT_EQ(own->GiftButton.Transform().Position, (Vec2{180, 70}));
}

TEST_F(PlayerTest, GiftsShowTheLatestKeyOnEverySeat) {
    Seat(2, 2);
    table.devices[0].With([] {
        RoomService::Instance().SetRoomProperties(
            {{Player::PropGifts(1), StringArray{"300_hamburger", "350_pizza"}}});
    });
    table.Run(0.2);
    table.devices[0].With([] {
        // A write replaces the whole list, so the two earlier gifts are gone and each device shows
        // a single child, the doughnut.
        RoomService::Instance().SetRoomProperties({{Player::PropGifts(1), StringArray{"250_doughnut"}}});
    });
    table.Run(0.2);
    for (std::size_t device = 0; device < 2; ++device) {
        const Player* gifted = table.SeatOn(device, 1);
        ASSERT_EQ(gifted->GiftParent.Children().size(), 1u) << device;
        EXPECT_EQ(gifted->GiftParent.Children()[0]->Name(), "250_doughnut");
        EXPECT_TRUE(gifted->GiftParent.ActiveSelf());
        // Without a gift the button is hidden on the own seat; a gift brings it up there too, so
        // that the player can see it.
        EXPECT_TRUE(gifted->GiftButton.ActiveSelf()) << "shown also on the own seat";
        EXPECT_FALSE(gifted->GiftText.ActiveSelf());
    }
}

TEST_F(PlayerTest, SetPointsWritesOnlyAChange) {
    Seat(2, 2);
    Player* own = table.SeatOn(0, 0);
    // Counted after everybody is seated, so the writes made while joining do not disturb the
    // comparison.
    const auto before = AppliedWrites();
    // The seat has 0 points already, so nothing may be sent.
    table.devices[0].With([&] { own->SetPoints(0); });
    table.Run(0.2);
    EXPECT_EQ(AppliedWrites(), before);
    table.devices[0].With([&] { own->AddPoints(3); });
    // The own screen shows the new score at once, before the write has gone round; the other
    // device has it only after the table has run.
    EXPECT_EQ(own->ScoreText.Value(), "[3]");
    table.Run(0.2);
    EXPECT_EQ(AppliedWrites(), before + 1);
    EXPECT_EQ(table.SeatOn(1, 0)->Points, 3);
}

TEST_F(PlayerTest, AHumanWhoLeavesWhileTheRoomFillsFreesTheSeat) {
    Seat(3, 4);
    table.devices[1].With([] { RoomService::Instance().LeaveRoom(); });
    table.Run(0.5);
    // Device 1 has left, so only the two that remain are asked.
    for (std::size_t device : {0u, 2u}) {
        EXPECT_EQ(table.SeatOn(device, 1), nullptr) << device;
        const auto available = table.devices[device].With([] { return Rum::SeatsAvailable(); });
        // Seat 3 was free all along and seat 1 is added behind it, so the list is in the order the
        // seats became free, not sorted.
        EXPECT_EQ(available, (std::vector<int>{3, 1})) << "appended at the end";
        EXPECT_EQ(table.devices[device].With([] { return Rum::Players().size(); }), 2u);
    }
    EXPECT_TRUE(IsNull(table.devices[0].Room().RoomProperties().Get(Player::PropId(1))));
    // The seat can be taken again: a newcomer sees it as the first free one.
    table.AddScreen(table.Add("newcomer"));
    table.JoinRoom(table.devices[3], "table");
    table.Enter(3);
    table.Run(0.5);
    for (std::size_t device : {0u, 2u, 3u}) {
        ASSERT_NE(table.SeatOn(device, 1), nullptr) << device;
        EXPECT_EQ(table.SeatOn(device, 1)->Id, "newcomer");
    }
    // Seat 1 is taken out of the list again although it was not at the front.
    EXPECT_EQ(table.devices[0].With([] { return Rum::SeatsAvailable(); }), (std::vector<int>{3}));
}

TEST_F(PlayerTest, BotsGetANameAndAvatarFromTheCataloguesAndNoFlag) {
    TableDevice& device = table.Add("master");
    device.With([] {
        // Names and avatars are picked at random, so the checks are repeated to cover many picks.
        for (int i = 0; i < 50; ++i) {
            const PropertyTable bot = Player::GetBotProps(2);
            EXPECT_EQ(bot.GetString("player2-ID"), "-1");
            const auto name = bot.GetString("player2-Name").value_or("");
            EXPECT_NE(std::find(BotNames.begin(), BotNames.end(), name), BotNames.end()) << name;
            EXPECT_TRUE(Sprites::GetAvatar(bot.GetString("player2-Avatar").value_or("")).has_value());
            EXPECT_EQ(bot.GetInt("player2-Points"), 0);
            // The key has to be there with a null value, not just be missing; the null check alone
            // might not tell the two apart.
            EXPECT_TRUE(bot.Contains("player2-Country"));
            EXPECT_TRUE(IsNull(bot.Get("player2-Country")));
        }
    });
}

TEST_F(PlayerTest, ABotIsNeverGivenATakenName) {
    table.Add("master").With([] {
        // All names but one are taken, so each of the twenty random picks has to end at the one
        // left over.
        const std::string_view left = BotNames[77];
        std::vector<std::string> taken;
        for (std::string_view name : BotNames)
            if (name != left) taken.emplace_back(name);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(Player::GetBotProps(1, taken).GetString("player1-Name"), left);
    });
}

TEST_F(PlayerTest, RandomNamesAreGuestAndANumberFromOneTo99998) {
    table.Add("lobby").With([] {
        for (int i = 0; i < 2000; ++i) {
            const std::string name = Player::GetRandomName();
            // Checked with an assertion that stops the run, because the lines below cut off the
            // five letters of "Guest" and parse the rest, and stoi throws when no number follows.
            ASSERT_EQ(name.rfind("Guest", 0), 0u);
            const int number = std::stoi(name.substr(5));
            EXPECT_GE(number, 1);
            EXPECT_LE(number, 99998);
        }
    });
}

}  // namespace
}  // namespace cardroom::test
