// The room's chat: messages to everyone through one remote call, the unread marker, blank and padded
// input, mute, a refused message, and a chat that starts empty in every room and is absent offline.
#include <gtest/gtest.h>

#include "Platform/Input.h"
#include "Platform/Log.h"
#include "RoomService/RoomErrorCode.h"
#include "SocialTable.h"

namespace cardroom::test {
namespace {

// Two members already sit in one online room when a test body starts: ana on device 0 and ben on
// device 1, numbered in the order they are added. The server options have to come in through the
// constructor because the table is built with them, so a derived fixture that needs other limits
// passes its own.
class ChatTest : public ::testing::Test {
protected:
    explicit ChatTest(LocalRoomServer::Options options = {}) : table(std::move(options)) {}
    void SetUp() override {
        table.AddSocial("ana");
        table.AddSocial("ben");
        table.Open(2);
        table.Run(0.5);
    }
    // The player of the device opens the panel, types the text and presses the send button.
    void Write(std::size_t device, const std::string& text) {
        // Opening the panel first is part of writing, and the panel stays open afterwards. The
        // unread checks rely on that: a writer's own icon never turns to unread. Setting the
        // toggle on again for a second message changes nothing.
        table.On(device, [&] {
            table.ChatOf(device).ChatToggle.SetIsOn(true);
            table.ChatOf(device).MessageInputField.SetText(text);
            table.ChatOf(device).SendButton.Click();
        });
        // The message goes through the room, to the writer as well, so time has to pass before
        // either device can be checked.
        table.Run(0.2);
    }
    const std::string& Icon(std::size_t device) { return table.ChatOf(device).ChatImage.Sprite(); }
    void SetOpen(std::size_t device, bool open) {
        table.On(device, [&] { table.ChatOf(device).ChatToggle.SetIsOn(open); });
    }

    SocialTable table;
};

TEST_F(ChatTest, EveryMemberTheSenderIncludedSeesTheMessagesInArrivalOrderWithTheSendersName) {
    // A deque builds each capture in place and never moves the earlier ones when it grows. Each
    // capture is created inside its own device, so that logs[i] holds the lines of device i.
    std::deque<LogCapture> logs;
    for (TableDevice& device : table.devices) device.With([&] { logs.emplace_back(); });
    Write(0, "hello");
    Write(1, "hi Ana \xF0\x9F\x98\x80");
    for (std::size_t device : {0u, 1u}) {
        // Both devices must show the same list: the writer's own line is expected in the same form
        // and order as everybody else's.
        EXPECT_EQ(table.Shown(device),
                  (std::vector<std::string>{"name of ana: hello", "name of ben: hi Ana \xF0\x9F\x98\x80"}))
            << device;
        EXPECT_TRUE(logs[device].Contains("CHAT: name of ana wrote: hello")) << device;
    }
    EXPECT_EQ(table.ChatOf(0).MessageInputField.Value(), "") << "the field is emptied once it is sent";
    // The template itself stays hidden, while the line made for a message is active.
    EXPECT_FALSE(table.ChatOf(0).MessageTemplate.ActiveSelf());
    EXPECT_TRUE(table.ChatOf(0).ChatToggle.ActiveSelf()) << "online rooms have a chat";
    EXPECT_TRUE(table.ChatOf(0).Messages().front()->ActiveSelf());
}

TEST_F(ChatTest, ALongChatKeepsItsNewestMessagesAndTheOldestGiveWay) {
    table.On(1, [&] {
        for (std::size_t i = 0; i < Chat::MaxShownMessages + 5; ++i)
            table.ChatOf(1).ReceiveMessage("line " + std::to_string(i), "name of ana");
    });
    const auto shown = table.Shown(1);
    ASSERT_EQ(shown.size(), Chat::MaxShownMessages);
    EXPECT_EQ(shown.front(), "name of ana: line 5");
    EXPECT_EQ(shown.back(), "name of ana: line " + std::to_string(Chat::MaxShownMessages + 4));
}

// One typed text and the whole line the other device should then show, name prefix included. The
// name ends up in the test's name, so it must be unique and made of letters, digits or
// underscores.
struct InputCase {
    const char* name;
    const char* typed;
    const char* shown;  // nullptr: nothing is sent
};

class ChatInputTest : public ChatTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ChatInputTest, TheTypedTextIsSentTrimmedAndBlankTextIsNotSent) {
    Write(0, GetParam().typed);
    if (!GetParam().shown) {
        EXPECT_TRUE(table.Shown(0).empty());
        EXPECT_TRUE(table.Shown(1).empty());
        // Text that is not sent stays in the field as typed, whereas a sent message empties it.
        EXPECT_EQ(table.ChatOf(0).MessageInputField.Value(), GetParam().typed);
        return;
    }
    EXPECT_EQ(table.Shown(1), (std::vector<std::string>{GetParam().shown}));
}

// Only the ends are trimmed: "  good game \t" loses two leading spaces and the space and tab
// behind it, while "a  b" keeps both inner spaces.
INSTANTIATE_TEST_SUITE_P(Inputs, ChatInputTest,
                         ::testing::Values(InputCase{"Empty", "", nullptr},
                                           InputCase{"Blank", " \t  ", nullptr},
                                           InputCase{"Padded", "  good game \t", "name of ana: good game"},
                                           InputCase{"InnerSpacesKept", "a  b", "name of ana: a  b"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ChatTest, AMessageWhileThePanelIsClosedMarksItUnreadUntilThePanelOpens) {
    EXPECT_EQ(Icon(1), "chat");
    EXPECT_FALSE(table.ChatOf(1).IsOpen());
    // Device 1 has not touched its panel yet, so the message reaches it closed; device 0 opened
    // its own by writing.
    Write(0, "one");
    EXPECT_EQ(Icon(1), "chat-unread");
    EXPECT_EQ(Icon(0), "chat") << "the sender's panel is open";
    SetOpen(1, true);
    EXPECT_TRUE(table.ChatOf(1).IsOpen());
    EXPECT_EQ(Icon(1), "chat");
    Write(0, "two");
    EXPECT_EQ(Icon(1), "chat") << "read as it comes";
    // Closing the panel must not bring the mark back, since "two" arrived while it was open.
    SetOpen(1, false);
    EXPECT_EQ(Icon(1), "chat");
    // A closed panel has to let clicks through to the table behind it.
    EXPECT_FALSE(table.ChatOf(1).Panel.GetBehaviour<CanvasGroup>()->BlocksRaycasts());
}

TEST_F(ChatTest, TheBackKeyClosesAnOpenPanelAndLeavesTheRoomOnlyOnceItIsClosed) {
    SetOpen(1, true);
    // The key press is followed by one step of the table, in which the device reacts to it. Each
    // call is therefore one separate press.
    auto pressBack = [&] {
        table.On(1, [] { Input::Press(Key::Escape); });
        table.Step();
    };
    pressBack();
    EXPECT_FALSE(table.ChatOf(1).IsOpen());
    // The toggle has to go off together with the panel; otherwise the next tap on it would switch
    // it off instead of opening the chat.
    EXPECT_FALSE(table.ChatOf(1).ChatToggle.IsOn());
    EXPECT_TRUE(table.devices[1].Room().InRoom());
    pressBack();
    table.Run(0.5);
    EXPECT_FALSE(table.devices[1].Room().InRoom()) << "without a confirmation the back key leaves";
}

TEST_F(ChatTest, AMutedSeatsMessagesAreNeitherShownNorMarkedUnreadOnTheDeviceThatMutedIt) {
    // The first number is the device that looks and the second the seat looked at: this is ana's
    // seat as ben sees it.
    Player* ana = table.SeatOn(1, 0);
    ASSERT_NE(ana, nullptr);
    EXPECT_TRUE(ana->MuteToggle.ActiveSelf());
    EXPECT_FALSE(table.SeatOn(1, 1)->MuteToggle.ActiveSelf()) << "nobody mutes himself";
    table.On(1, [&] { ana->MuteToggle.Click(); });
    Write(0, "buy my cards");
    EXPECT_TRUE(table.Shown(1).empty());
    EXPECT_EQ(Icon(1), "chat");
    EXPECT_EQ(table.Shown(0), (std::vector<std::string>{"name of ana: buy my cards"})) << "only here";
    // The same toggle lifts the mute. Only "sorry" appears afterwards, so a message that came
    // during the mute is dropped and not kept for later.
    table.On(1, [&] { ana->MuteToggle.Click(); });
    Write(0, "sorry");
    EXPECT_EQ(table.Shown(1), (std::vector<std::string>{"name of ana: sorry"}));
}

TEST_F(ChatTest, TheNameShownIsTheSendersSeatsNotTheNameItsCallClaims) {
    // This call goes round the chat's own sending and claims ben's name from ana's device. The
    // receiver has to take the name from the seat of the caller and ignore the second argument.
    table.On(0, [] { RoomService::Instance().CallAll("ReceiveMessage", {"I give up", "name of ben"}); });
    table.Run(0.2);
    EXPECT_EQ(table.Shown(1), (std::vector<std::string>{"name of ana: I give up"}));
}

TEST_F(ChatTest, LeavingTheRoomAndEnteringAnotherShowsAnEmptyChat) {
    Write(0, "bye");
    // The panel is opened so that the later check proves that leaving closes it; it also clears
    // the mark that "bye" left.
    SetOpen(1, true);
    table.On(1, [] { RoomService::Instance().LeaveRoom(); });
    table.Run(0.5);
    EXPECT_FALSE(table.RumOf(1).ActiveSelf());
    EXPECT_TRUE(table.Shown(1).empty());
    EXPECT_FALSE(table.ChatOf(1).IsOpen()) << "closed with the room screen";
    // Only device 1 moves on. Device 0 stays in the first room, where its list must still hold
    // just its own "bye".
    table.CreateRoom(table.devices[1], "another", 2, FakeTable::RoomProps(2));
    table.Enter(1);
    table.Run(0.5);
    EXPECT_TRUE(table.Shown(1).empty());
    EXPECT_EQ(Icon(1), "chat");
    Write(1, "anyone?");
    EXPECT_EQ(table.Shown(1), (std::vector<std::string>{"name of ben: anyone?"}));
    EXPECT_TRUE(table.Shown(0).size() == 1u) << "the old room hears nothing of the new one";
}

TEST(ChatOfflineTest, AnOfflineRoomHasNoChatToggle) {
    SocialTable table;
    table.AddSocial("solo", true);
    table.Open(2);
    // Waiting for the game to run makes sure the toggle is looked at in an open room and not
    // before there is one.
    ASSERT_TRUE(table.RunUntil([&] { return table.GameRunning(0); }, 5));
    EXPECT_FALSE(table.ChatOf(0).ChatToggle.ActiveSelf());
    EXPECT_FALSE(table.ChatOf(0).IsOpen());
}

// A server that takes only short remote calls.
LocalRoomServer::Options ShortCalls() {
    LocalRoomServer::Options options;
    // The limit separates the two messages of the test below: sixty characters exceed it whatever
    // else the call carries, and "ok" still fits.
    options.core.limits.maxCallBytes = 40;
    return options;
}

class RefusedChatTest : public ChatTest {
protected:
    RefusedChatTest() : ChatTest(ShortCalls()) {}
};

TEST_F(RefusedChatTest, AMessageTheRoomRefusesIsToldToItsWriterAndShownNowhere) {
    std::deque<LogCapture> log;
    table.On(0, [&] { log.emplace_back(); });
    Write(0, std::string(60, 'x'));
    // The writer does not see the refused text either, so a line on the own screen means that the
    // room took the message.
    EXPECT_TRUE(table.Shown(0).empty());
    EXPECT_TRUE(table.Shown(1).empty());
    const auto notices = table.Notices(0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("40 bytes"), std::string::npos) << notices[0];
    EXPECT_TRUE(table.Notices(1).empty());
    // The log line joins the numeric error code with the same text that the notice shows to the
    // player.
    EXPECT_TRUE(log.front().Contains(
        "The room refused a message: " + std::to_string(RoomErrorCode::BadRequest) + " " + notices[0]));
    // A short one still goes through.
    Write(0, "ok");
    // The list holds "ok" alone: the refused message is not sent again with the next one.
    EXPECT_EQ(table.Shown(1), (std::vector<std::string>{"name of ana: ok"}));
}

}  // namespace
}  // namespace cardroom::test
