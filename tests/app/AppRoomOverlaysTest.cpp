// What the room screen draws over the table: the chat panel of an online room, which scrolls, wraps and keeps
// the newest message in view; against computer players no chat and no gift buttons; notices that stack as a
// column.
#include <QFont>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "Core/Chat.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "UI/Popup.h"

namespace cardroom {
namespace {

using test::FramesIn;

class AppRoomOverlaysTest : public test::AppFixture {
protected:
    void PlayAgainstTheComputer() {
        Click(QStringLiteral("LobbyCreateOfflineRoomButton"));
        ASSERT_TRUE(FramesUntil(
            [] {
                const Rum* rum = Rum::Instance();
                return rum && rum->ActiveSelf() && Rum::Game() && Rum::Game()->ActiveSelf();
            },
            FramesIn(20)));
        ASSERT_TRUE(Drawn());
    }
    // A room of two on the app's own room service, this device alone in it.
    void EnterOnlineRoom() {
        ASSERT_TRUE(
            FramesUntil([] { return RoomService::Instance().CurrentState() == RoomService::State::InLobby; },
                        FramesIn(30)));
        {
            DeviceScope scope(app->Device());
            RoomOptions options;
            options.maxPlayers = 2;
            options.isVisible = false;
            options.initialProperties.Set("game", 1);
            for (int seat = 0; seat < 2; ++seat)
                options.initialProperties.Set(Player::PropId(seat), PropertyValue{});
            ASSERT_TRUE(RoomService::Instance().CreateRoom(std::nullopt, std::move(options)));
        }
        ASSERT_TRUE(FramesUntil([] { return RoomService::Instance().InRoom(); }, FramesIn(30)));
        {
            DeviceScope scope(app->Device());
            Screens::Instance()->SwitchToRoom();
        }
        ASSERT_TRUE(FramesUntil([] { return Rum::Me() != nullptr; }, FramesIn(30)));
    }
    // The player writes a message and sends it.
    void Write(const std::string& text) {
        DeviceScope scope(app->Device());
        Chat& chat = *Chat::Instance();
        chat.MessageInputField.SetText(text);
        chat.SendButton.Click();
    }
    static std::size_t Messages() { return Chat::Instance()->Messages().size(); }
    // Every shown item of that name, in the order the window's tree holds them.
    std::vector<QQuickItem*> ShownItems(const QString& objectName) {
        std::vector<QQuickItem*> found;
        Collect(app->Window()->contentItem(), objectName, found);
        return found;
    }
    static void Collect(QQuickItem* item, const QString& objectName, std::vector<QQuickItem*>& found) {
        if (!item->isVisible()) return;
        if (item->objectName() == objectName) found.push_back(item);
        for (QQuickItem* child : item->childItems()) Collect(child, objectName, found);
    }
};

TEST_F(AppRoomOverlaysTest, AnOfflineRoomShowsNoChatAndNoSeatOffersAGiftOrAMute) {
    PlayAgainstTheComputer();
    QQuickItem* toggle = Item(QStringLiteral("ChatToggleView"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isVisible());
    EXPECT_EQ(ShownItem(QStringLiteral("ChatPanelView")), nullptr);
    // Every seat is taken (the own and computer players) and none has a gift button or a mute switch.
    ASSERT_NE(ShownItem(QStringLiteral("PlayerBox0")), nullptr);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(ShownItem(QStringLiteral("GiftButton%1").arg(seat)), nullptr) << seat;
        EXPECT_EQ(ShownItem(QStringLiteral("MuteToggle%1").arg(seat)), nullptr) << seat;
    }
}

TEST_F(AppRoomOverlaysTest, TheOpenChatWrapsLongMessagesAndKeepsTheNewestInViewAsItScrolls) {
    EnterOnlineRoom();
    Click(QStringLiteral("ChatToggleView"));
    ASSERT_TRUE(FramesUntil([] { return Chat::Instance()->IsOpen(); }, FramesIn(1)));
    for (int i = 0; i < 24; ++i) Write("message " + std::to_string(i));
    std::string longLine;
    for (int i = 0; i < 30; ++i) longLine += "word" + std::to_string(i) + " ";
    Write(longLine + "end");
    ASSERT_TRUE(FramesUntil([] { return Messages() == 25; }, FramesIn(5)));
    ASSERT_TRUE(Drawn() && Drawn());
    QQuickItem* list = ShownItem(QStringLiteral("ChatMessages"));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->property("contentHeight").toReal(), list->height()) << "more than the panel holds";
    EXPECT_TRUE(list->property("atYEnd").toBool()) << "the newest in view";
    // The long message wraps within the panel instead of widening it.
    QQuickItem* last = nullptr;
    for (QQuickItem* line : ShownItems(QStringLiteral("ChatMessage")))
        if (line->property("text").toString().contains(QStringLiteral("end"))) last = line;
    ASSERT_NE(last, nullptr);
    EXPECT_LE(last->width(), list->width());
    EXPECT_GT(last->height(), 2 * last->property("font").value<QFont>().pixelSize()) << "on several lines";
    Shot(QStringLiteral("app-chat-scrolled-landscape.png"));

    // Scrolled back to the first messages, the panel goes to the newest again when one comes in.
    list->setProperty("contentY", list->property("originY"));
    ASSERT_TRUE(Drawn());
    EXPECT_FALSE(list->property("atYEnd").toBool());
    Write("the newest");
    ASSERT_TRUE(FramesUntil([] { return Messages() == 26; }, FramesIn(5)));
    ASSERT_TRUE(Drawn() && Drawn());
    EXPECT_TRUE(list->property("atYEnd").toBool());
    // Once the panel holds all it keeps, each new message pushes the oldest out and is still shown.
    {
        DeviceScope scope(app->Device());
        for (std::size_t i = 0; i < Chat::MaxShownMessages; ++i)
            Chat::Instance()->ReceiveMessage("filler " + std::to_string(i), "Ben");
    }
    ASSERT_TRUE(Drawn() && Drawn());
    list->setProperty("contentY", list->property("originY"));
    ASSERT_TRUE(Drawn());
    Write("after the fillers");
    ASSERT_TRUE(FramesUntil(
        [] { return Chat::Instance()->Messages().back()->Value().ends_with("after the fillers"); },
        FramesIn(5)));
    ASSERT_TRUE(Drawn() && Drawn());
    EXPECT_EQ(list->property("count").toInt(), static_cast<int>(Chat::MaxShownMessages));
    EXPECT_TRUE(list->property("atYEnd").toBool());
    // Turned to portrait, it still shows the newest.
    app->Window()->resize(450, 800);
    RunFrames(FramesIn(0.2));
    ASSERT_TRUE(Drawn() && Drawn());
    EXPECT_TRUE(ShownItem(QStringLiteral("ChatMessages"))->property("atYEnd").toBool());
    Shot(QStringLiteral("app-chat-scrolled-portrait.png"));
}

TEST_F(AppRoomOverlaysTest, NoticesShownTogetherStandInAColumnNoneHidingAnother) {
    PlayAgainstTheComputer();
    {
        DeviceScope scope(app->Device());
        Popup::ShowNew("User Ana sent you a gift.");
        Popup::ShowNew("User Ben sent you a gift.");
        Popup::ShowNew("User Cid sent you a gift.");
    }
    RunFrames(2);
    ASSERT_TRUE(Drawn() && Drawn());
    const auto bubbles = ShownItems(QStringLiteral("PopupBubble"));
    ASSERT_EQ(bubbles.size(), 3u);
    std::vector<std::pair<QRectF, QString>> shown;
    for (QQuickItem* bubble : bubbles)
        shown.emplace_back(bubble->mapRectToScene(bubble->boundingRect()),
                           bubble->childItems().front()->property("text").toString());
    std::sort(shown.begin(), shown.end(),
              [](const auto& a, const auto& b) { return a.first.top() < b.first.top(); });
    // The first notice stays on top; each later one comes below those shown.
    EXPECT_EQ(shown[0].second, QStringLiteral("User Ana sent you a gift."));
    EXPECT_EQ(shown[2].second, QStringLiteral("User Cid sent you a gift."));
    std::vector<QRectF> places;
    for (const auto& [place, text] : shown) places.push_back(place);
    for (std::size_t i = 1; i < places.size(); ++i) {
        EXPECT_GT(places[i].top(), places[i - 1].bottom())
            << "a gap between notices " << i - 1 << " and " << i;
        EXPECT_LT(places[i].top() - places[i - 1].bottom(), places[i].height())
            << "and they read as one column";
    }
    EXPECT_GT(places.front().top(), 0);
    EXPECT_LT(places.back().bottom(), app->Window()->height());
    Shot(QStringLiteral("app-notices-column.png"));
}

}  // namespace
}  // namespace cardroom
