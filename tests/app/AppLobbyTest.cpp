// The lobby's panels as a player uses them: the avatar picker, the rules of the chosen game, the create
// dialog. A screenshot of each is saved into the build folder.
#include "AppFixture.h"
#include "Core/Lobby.h"
#include "Core/Sprites.h"
#include "Localization/HelpTexts.h"

namespace cardroom {
namespace {

class AppLobbyTest : public test::AppFixture {
protected:
    // The long texts shown under an item (the rules), walking what is drawn.
    static QString LongTextsShown(QQuickItem* item) {
        if (!item->isVisible()) return {};
        QString texts;
        if (const QString text = item->property("text").toString(); text.size() > 200) texts += text;
        for (QQuickItem* child : item->childItems()) texts += LongTextsShown(child);
        return texts;
    }
    std::string AvatarShown() {
        DeviceScope scope(app->Device());
        return Lobby::Instance()->AvatarImage.Sprite();
    }
};

TEST_F(AppLobbyTest, TheAvatarPickerChangesTheProfilesPicture) {
    ASSERT_TRUE(RunUntil([&] { return !AvatarShown().empty(); }, 5));
    const std::string before = AvatarShown();
    Click(QStringLiteral("LobbyAvatar"));
    QQuickItem* panel = Item(QStringLiteral("AvatarPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return panel->isVisible(); }, 5));
    Shot("app-avatar-picker.png");
    // One of the first pictures that is not the current one.
    const auto& avatars = Sprites::Avatars();
    const std::string chosen = avatars[0].Name == before ? avatars[1].Name : avatars[0].Name;
    Click(QStringLiteral("Picture-") + QString::fromStdString(chosen));
    ASSERT_TRUE(RunUntil([&] { return AvatarShown() == chosen; }, 5));
    EXPECT_TRUE(RunUntil([&] { return !panel->isVisible(); }, 5));
}

TEST_F(AppLobbyTest, TheRulesShowTheChosenGameAndTheirPanelCloses) {
    Click(QStringLiteral("LobbyTblToggle"));
    Click(QStringLiteral("LobbyHelpButton"));
    QQuickItem* panel = Item(QStringLiteral("HelpPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return panel->isVisible(); }, 5));
    QString shown;
    ASSERT_TRUE(RunUntil(
        [&] {
            shown = LongTextsShown(panel);
            return !shown.isEmpty();
        },
        5));
    EXPECT_EQ(shown, QString::fromStdString(HelpTexts::Tablanet()));
    Shot("app-rules-tablanet.png");
    Click(QStringLiteral("HelpDialog-Close"));
    EXPECT_TRUE(RunUntil([&] { return !panel->isVisible(); }, 5));
}

TEST_F(AppLobbyTest, TheCreateDialogOpensWithItsFields) {
    Click(QStringLiteral("LobbyCreateRoomButton"));
    QQuickItem* panel = Item(QStringLiteral("CreateRoomPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return panel->isVisible(); }, 5));
    QQuickItem* field = Item(QStringLiteral("CreatePrivateRoomInputField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    Shot("app-create-room.png");
}

}  // namespace
}  // namespace cardroom
