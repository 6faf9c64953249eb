// What the room screen draws over the table against computer players: no chat and no gift buttons offline,
// and notices that stack as a column.
#include <algorithm>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "Core/Rum.h"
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
