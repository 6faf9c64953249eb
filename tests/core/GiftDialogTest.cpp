// The gift dialog: the catalogue cheapest first, the three-gift lock, confirm only with a choice, the gifts
// key written alone and shown on every device, the receiver's notice, a selection that never survives a
// close, and gifts for a receiver who has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "Core/Sprites.h"
#include "Platform/Input.h"
#include "RoomService/RoomServiceCore.h"
#include "SocialTable.h"

namespace cardroom::test {
namespace {

// Names come in child order, so a comparison with the result checks the order of the gifts as well
// as which they are. The seat must not be null.
std::vector<std::string> GiftsShownOn(const Player* seat) {
    std::vector<std::string> names;
    for (const SceneObject* gift : seat->GiftParent.Children()) names.push_back(gift->Name());
    return names;
}

// Ana on device 0 is the giver, and her dialog is the one the helpers read. Interface actions run
// inside table.On, which makes the device current, and table.Run gives the other devices time to
// receive the result.
class GiftDialogTest : public ::testing::Test {
protected:
    // Ana, Ben (and Cid in a room of four) take seats 0, 1 (and 2).
    void Seat(int humans, int seats) {
        // The number of devices is checked before each name, so Seat(2, 2) adds ana and ben and
        // passes over cid. Three people are the most it can seat.
        for (const char* name : {"ana", "ben", "cid"})
            if (static_cast<int>(table.devices.size()) < humans) table.AddSocial(name);
        // With more seats than people the room keeps filling; with as many, the game starts.
        table.Open(seats);
        table.Run(0.5);
    }
    GiftDialog& Dialog() { return table.GiftsOf(0); }
    // Ana opens the dialog with the gift button of a seat and switches gifts on.
    void Choose(int seat, const std::vector<std::string>& gifts) {
        Player* receiver = table.SeatOn(0, seat);
        // A fatal failure in a helper returns from the helper alone, and the calling test goes on.
        ASSERT_NE(receiver, nullptr);
        table.On(0, [&] {
            receiver->GiftButton.Click();
            // A click switches a gift over, so a name listed twice would end up off. Each name
            // must be in the catalogue, since the toggle found is dereferenced.
            for (const auto& gift : gifts) Dialog().FindToggle(gift)->Click();
        });
    }
    // The time after the click lets the write and the notice reach the other devices before a test
    // looks.
    void Confirm() {
        table.On(0, [&] { Dialog().ConfirmButton.Click(); });
        table.Run(0.2);
    }
    // Gifts come in the order they were chosen, not by price: hamburger, rose, crown stays so
    // although the rose is cheaper.
    std::vector<std::string> On() {
        std::vector<std::string> names;
        for (const PictureToggle* toggle : Dialog().ActiveToggles()) names.push_back(toggle->Picture.Name);
        return names;
    }
    // Counts the toggles that still take a click: the whole catalogue below three gifts, and just
    // the chosen three at the limit.
    std::size_t Usable() {
        return static_cast<std::size_t>(std::count_if(Dialog().Toggles().begin(), Dialog().Toggles().end(),
                                                      [](const auto& t) { return t->Interactable(); }));
    }
    // A running total kept by the service, so tests take it before an action and compare the
    // difference.
    std::uint64_t AppliedWrites() {
        return table.server.WithCore([](RoomServiceCore& core) { return core.Stats().appliedWrites; });
    }
    std::uint64_t RefusedRequests() {
        return table.server.WithCore([](RoomServiceCore& core) { return core.Stats().refusedRequests; });
    }
    // Read on Ben's device, so it tells what arrived through the service and not what Ana's device
    // holds.
    bool Gifted(int seat) {
        return table.devices[1].Room().RoomProperties().Contains(Player::PropGifts(seat));
    }

    SocialTable table;
};

TEST(GiftPriceTest, APriceIsTheNumberBeforeTheFirstUnderscoreAndANameWithoutOneSortsLast) {
    // The largest value stands for no price, which puts such names behind each priced gift in an
    // ascending sort.
    constexpr auto none = std::numeric_limits<std::int64_t>::max();
    // The whole part before the first underscore must be a number: "5x_cup" has no price, though
    // it begins with a digit, and neither has an empty part. "0_free" is a real price of zero.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"300_hamburger", 300}, {"50_cup_straw", 50}, {"1000_gift", 1000}, {"0_free", 0},
        {"hamburger", none},    {"_cup", none},       {"5x_cup", none},    {"", none}};
    for (const auto& [name, price] : cases) EXPECT_EQ(GiftDialog::Price(name), price) << name;
}

TEST_F(GiftDialogTest, TheCatalogueIsShownCheapestFirstAndEqualPricesKeepTheirOrder) {
    Seat(2, 2);
    const auto& toggles = Dialog().Toggles();
    ASSERT_EQ(toggles.size(), Sprites::Gifts().size());
    for (std::size_t i = 1; i < toggles.size(); ++i)
        EXPECT_LE(GiftDialog::Price(toggles[i - 1]->Picture.Name),
                  GiftDialog::Price(toggles[i]->Picture.Name));
    // The three gifts at 50 are not in alphabetical order, pie before ice cream, so the sort has
    // to leave equal prices as the sprite list gives them.
    EXPECT_EQ(toggles[0]->Picture.Name, "50_cup_straw");
    EXPECT_EQ(toggles[1]->Picture.Name, "50_pie_slice");
    EXPECT_EQ(toggles[2]->Picture.Name, "50_ice_cream_cone_neapolitan");
    EXPECT_EQ(toggles[0]->Parent(), &Dialog().TogglesParent);
    EXPECT_EQ(toggles[0]->Graphic.Sprite(), "50_cup_straw");
    EXPECT_FALSE(Dialog().ToggleTemplate.ActiveSelf());
    EXPECT_FALSE(Dialog().ActiveSelf()) << "made hidden";
}

TEST_F(GiftDialogTest, AThirdGiftLocksTheOthersAndLettingOneGoUnlocksThem) {
    Seat(2, 2);
    // Opens the dialog for Ben with nothing switched on.
    Choose(1, {});
    ASSERT_TRUE(Dialog().ActiveSelf());
    EXPECT_EQ(Dialog().ReceiverSeat(), 1);
    EXPECT_FALSE(Dialog().ConfirmButton.Interactable()) << "nothing chosen yet";
    const std::size_t all = Dialog().Toggles().size();
    // No time passes between the clicks, so the lock and the confirm button have to follow within
    // the click itself.
    table.On(0, [&] {
        Dialog().FindToggle("300_hamburger")->Click();
        EXPECT_TRUE(Dialog().ConfirmButton.Interactable());
        Dialog().FindToggle("100_rose")->Click();
        EXPECT_EQ(Usable(), all);
        Dialog().FindToggle("2000_crown")->Click();
        EXPECT_EQ(Usable(), 3u) << "only the three chosen";
        // The click goes to a locked toggle, to show that the lock stops the choice and not just
        // the look of it.
        Dialog().FindToggle("50_cup_straw")->Click();
        EXPECT_FALSE(Dialog().FindToggle("50_cup_straw")->IsOn()) << "a locked gift cannot be chosen";
        EXPECT_EQ(On(), (std::vector<std::string>{"300_hamburger", "100_rose", "2000_crown"}));
        // Going from three gifts to two unlocks the rest, and the two that stay keep their order.
        Dialog().FindToggle("100_rose")->Click();
        EXPECT_EQ(Usable(), all);
        EXPECT_EQ(On(), (std::vector<std::string>{"300_hamburger", "2000_crown"}));
        Dialog().FindToggle("300_hamburger")->Click();
        Dialog().FindToggle("2000_crown")->Click();
        EXPECT_FALSE(Dialog().ConfirmButton.Interactable()) << "everything let go again";
    });
}

TEST_F(GiftDialogTest, ConfirmWritesTheSeatsGiftsAloneAndEveryDeviceShowsTheLatestOnesBesideTheSeat) {
    Seat(2, 2);
    // Taken before the gifts are chosen, so the one extra write found later covers choosing and
    // confirming together.
    const auto writes = AppliedWrites();
    const auto step = table.devices[0].Room().RoomProperties().GetInt("step");
    Choose(1, {"300_hamburger", "50_cup_straw", "1000_gift"});
    Confirm();
    EXPECT_FALSE(Dialog().ActiveSelf());
    EXPECT_TRUE(On().empty());
    EXPECT_EQ(AppliedWrites(), writes + 1);
    EXPECT_EQ(table.devices[1].Room().RoomProperties().GetInt("step"), step) << "no state starts";
    // The giver's and the receiver's devices both draw from the room property, so each must show
    // the same gifts in the same order.
    for (std::size_t device : {0u, 1u})
        EXPECT_EQ(GiftsShownOn(table.SeatOn(device, 1)),
                  (std::vector<std::string>{"300_hamburger", "50_cup_straw", "1000_gift"}))
            << "in the order chosen, on device " << device;
    EXPECT_EQ(table.Notices(1), (std::vector<std::string>{"User name of ana sent you a gift."}));
    EXPECT_TRUE(table.Notices(0).empty()) << "only the receiver is told";
    table.Run(3.0);
    EXPECT_TRUE(table.Notices(1).empty()) << "the notice goes after 3 seconds";

    // A second confirm replaces the seat's gifts instead of adding to them: three shown before,
    // one after.
    Choose(1, {"80_lollipop"});
    Confirm();
    for (std::size_t device : {0u, 1u})
        EXPECT_EQ(GiftsShownOn(table.SeatOn(device, 1)), (std::vector<std::string>{"80_lollipop"})) << device;
}

// One way for the dialog to close without a confirm. The name becomes the end of the test's name,
// so it must be unique and made of letters and digits.
struct CloseCase {
    const char* name;
    std::function<void(SocialTable&)> close;  // with device 0 current
};

class GiftDialogCloseTest : public GiftDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GiftDialogCloseTest, ASelectionNeverSurvivesACloseAndNothingIsSent) {
    // Three people in four seats give Ana two possible receivers, so the dialog can be opened
    // again for a different seat.
    Seat(3, 4);
    Choose(1, {"400_cake", "500_bouquet"});
    GetParam().close(table);
    table.Run(0.2);
    EXPECT_FALSE(Dialog().ActiveSelf());
    EXPECT_TRUE(On().empty());
    EXPECT_FALSE(Gifted(1));
    EXPECT_TRUE(table.Notices(1).empty());
    // After Ana has left the room there is no seat to open the dialog from, so the rest applies to
    // the cases that stay in it.
    if (!table.RumOf(0).ActiveSelf()) return;
    // Opened again, for another seat: nothing chosen, nothing locked.
    Choose(2, {});
    EXPECT_EQ(Dialog().ReceiverSeat(), 2);
    EXPECT_TRUE(On().empty());
    EXPECT_EQ(Usable(), Dialog().Toggles().size());
    EXPECT_FALSE(Dialog().ConfirmButton.Interactable());
}

INSTANTIATE_TEST_SUITE_P(
    Closes, GiftDialogCloseTest,
    ::testing::Values(
        CloseCase{"Cancel",
                  [](SocialTable& social) { social.On(0, [&] { social.GiftsOf(0).CancelButton.Click(); }); }},
        CloseCase{"BackKey",
                  [](SocialTable& social) {
                      // The key press is just recorded here; the step that follows lets the device
                      // act on it.
                      social.On(0, [] { Input::Press(Key::Escape); });
                      social.Step();
                  }},
        CloseCase{"LeavingTheRoom",
                  [](SocialTable& social) { social.On(0, [] { RoomService::Instance().LeaveRoom(); }); }}),
    [](const auto& p) { return std::string(p.param.name); });

struct GoneCase {
    const char* name;
    int seats;  // 4: the room is still filling and the seat is freed; 2: the game runs and the seat waits
};

class GiftReceiverGoneTest : public GiftDialogTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GiftReceiverGoneTest, GiftsForAReceiverWhoLeftWhileTheyWereChosenAreDroppedQuietly) {
    // Four seats get three people, so Ben leaves a room still waiting for players; two seats get
    // two, so he leaves a running game.
    Seat(GetParam().seats == 4 ? 3 : 2, GetParam().seats);
    Choose(1, {"150_cookie"});
    // Ben goes while Ana's dialog is open with a cookie chosen, and the half second lets her
    // device learn of it before she confirms.
    table.On(1, [] { RoomService::Instance().LeaveRoom(); });
    table.Run(0.5);
    // Counted after Ben has gone, so that writes caused by his leaving are not taken for Ana's.
    const auto writes = AppliedWrites();
    const auto refused = RefusedRequests();
    Confirm();
    EXPECT_FALSE(Dialog().ActiveSelf());
    EXPECT_EQ(AppliedWrites(), writes);
    // Together with the unchanged writes this shows that the device itself drops the gifts, rather
    // than sending a call for the service to refuse.
    EXPECT_EQ(RefusedRequests(), refused) << "no call to nobody";
    EXPECT_FALSE(table.devices[0].Room().RoomProperties().Contains(Player::PropGifts(1)));
    for (std::size_t device = 0; device < table.devices.size(); ++device)
        EXPECT_TRUE(table.Notices(device).empty()) << device;
}

INSTANTIATE_TEST_SUITE_P(Rooms, GiftReceiverGoneTest,
                         ::testing::Values(GoneCase{"WhileTheRoomFills", 4}, GoneCase{"DuringTheGame", 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GiftDialogTest, AGiftCallToAMemberWhoJustLeftIsRefusedWithoutANotice) {
    // The receiver goes after the device looked but before the service saw the call.
    Seat(2, 2);
    table.On(1, [] { RoomService::Instance().LeaveRoom(); });
    // The call goes straight to the service, past the dialog. No time runs between Ben's leaving
    // and this line, so Ana's device has had no step in which to notice.
    table.On(0, [] { RoomService::Instance().Call("ben", "GiftReceived", {"name of ana"}); });
    table.Run(0.5);
    EXPECT_TRUE(table.Notices(0).empty());
    // The refusal must cost Ana nothing: she is still in her room.
    EXPECT_TRUE(table.RumOf(0).ActiveSelf());
}

TEST_F(GiftDialogTest, OnlyAnotherHumansSeatTakesGiftsThoughEverySeatShowsWhatItGot) {
    Seat(1, 2);
    // The computer player takes the second seat, which leaves Ana with no other human to give to.
    table.On(0, [&] { table.RumOf(0).AddBot(); });
    table.Run(0.5);
    Player* own = table.SeatOn(0, 0);
    Player* bot = table.SeatOn(0, 1);
    ASSERT_TRUE(bot && bot->Bot);
    for (Player* seat : {own, bot}) {
        EXPECT_FALSE(seat->GiftButton.ActiveSelf()) << seat->Seat;
        EXPECT_FALSE(seat->GiftButton.Interactable()) << seat->Seat;
        EXPECT_FALSE(seat->MuteToggle.ActiveSelf()) << seat->Seat;
    }
    // Written straight to the room, since the dialog does not open for either of these seats.
    table.On(0, [] {
        RoomService::Instance().SetRoomProperties({{Player::PropGifts(1), StringArray{"400_cake"}},
                                                   {Player::PropGifts(0), StringArray{"100_rose"}}});
    });
    table.Run(0.2);
    for (Player* seat : {own, bot}) {
        EXPECT_EQ(GiftsShownOn(seat).size(), 1u) << seat->Seat;
        // Gifts have to stay visible even though the gift button of the same seat is hidden.
        EXPECT_TRUE(seat->GiftParent.ActiveInHierarchy()) << seat->Seat;
        EXPECT_FALSE(seat->GiftButton.Interactable()) << seat->Seat;
        // Calls the handler directly, past the disabled button, so GiftOther must itself refuse
        // Ana's own seat and the computer player's.
        table.On(0, [&] { seat->GiftOther(); });
        EXPECT_FALSE(Dialog().ActiveSelf()) << seat->Seat;
    }
}

TEST_F(GiftDialogTest, ASeatShowsNoMoreThanThreeGiftsOfALongerKey) {
    Seat(2, 2);
    // The dialog locks at three, so a key of four gifts is written by hand. The limit has to hold
    // again where the seat draws them, which keeps the first three and leaves out the cookie.
    table.On(0, [] {
        RoomService::Instance().SetRoomProperties(
            {{Player::PropGifts(1), StringArray{"80_lollipop", "100_rose", "120_coffee", "150_cookie"}}});
    });
    table.Run(0.2);
    EXPECT_EQ(GiftsShownOn(table.SeatOn(1, 1)),
              (std::vector<std::string>{"80_lollipop", "100_rose", "120_coffee"}));
}

}  // namespace
}  // namespace cardroom::test
