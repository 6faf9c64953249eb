// The lobby's panels as a player uses them: the avatar picker, the rules of the chosen game, the create
// dialog. A screenshot of each is saved into the build folder.
#include "AppFixture.h"
#include "Core/Lobby.h"
#include "Core/Sprites.h"
#include "Localization/HelpTexts.h"

namespace cardroom {
namespace {

using test::FramesIn;

// Each test drives the drawn lobby by item name: a click, then FramesUntil with a bounded number
// of frames, since the effect of a click may take some frames to show. An ASSERT guards whatever
// later lines depend on, such as a found item that is dereferenced.
class AppLobbyTest : public test::AppFixture {
protected:
    // The long texts shown under an item (the rules), walking what is drawn.
    static QString LongTextsShown(QQuickItem* item) {
        // A hidden item ends the walk for its whole subtree, so long texts in closed panels are
        // not collected.
        if (!item->isVisible()) return {};
        QString texts;
        // An item without a text property gives an empty string and is skipped, as are captions of
        // up to 200 characters.
        if (const QString text = item->property("text").toString(); text.size() > 200) texts += text;
        // Texts are joined in child order with no separator, so a second long text on show would
        // make the comparison with a single help text fail.
        for (QQuickItem* child : item->childItems()) texts += LongTextsShown(child);
        return texts;
    }
    std::string AvatarShown() {
        DeviceScope scope(app->Device());
        return Lobby::Instance()->AvatarImage.Sprite();
    }
};

TEST_F(AppLobbyTest, TheAvatarPickerChangesTheProfilesPicture) {
    // An empty `before` would match no picture, and the choice below could then fall on the one
    // already in use.
    ASSERT_TRUE(FramesUntil([&] { return !AvatarShown().empty(); }, FramesIn(5)));
    const std::string before = AvatarShown();
    Click(QStringLiteral("LobbyAvatar"));
    QQuickItem* panel = Item(QStringLiteral("AvatarPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return panel->isVisible(); }, FramesIn(5)));
    Shot("app-avatar-picker.png");
    // One of the first pictures that is not the current one.
    const auto& avatars = Sprites::Avatars();
    // If the first picture is the current one the second is taken, otherwise the first, so the
    // wait below can only end on a real change.
    const std::string chosen = avatars[0].Name == before ? avatars[1].Name : avatars[0].Name;
    Click(QStringLiteral("Picture-") + QString::fromStdString(chosen));
    ASSERT_TRUE(FramesUntil([&] { return AvatarShown() == chosen; }, FramesIn(5)));
    EXPECT_TRUE(FramesUntil([&] { return !panel->isVisible(); }, FramesIn(5)));
}

TEST_F(AppLobbyTest, TheRulesShowTheChosenGameAndTheirPanelCloses) {
    Click(QStringLiteral("LobbyTblToggle"));
    Click(QStringLiteral("LobbyHelpButton"));
    QQuickItem* panel = Item(QStringLiteral("HelpPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return panel->isVisible(); }, FramesIn(5)));
    QString shown;
    // The panel can be visible before its text is, so the walk repeats each time and leaves in
    // `shown` the text that ended the wait.
    ASSERT_TRUE(FramesUntil(
        [&] {
            shown = LongTextsShown(panel);
            return !shown.isEmpty();
        },
        FramesIn(5)));
    EXPECT_EQ(shown, QString::fromStdString(HelpTexts::Tablanet()));
    Shot("app-rules-tablanet.png");
    Click(QStringLiteral("HelpDialog-Close"));
    EXPECT_TRUE(FramesUntil([&] { return !panel->isVisible(); }, FramesIn(5)));
}

TEST_F(AppLobbyTest, TheComputerSwitchShowsTheLevelAndAClickChoosesTheStrongOne) {
    QQuickItem* level = Item(QStringLiteral("LobbyLevel"));
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return level->isVisible(); }, FramesIn(5)));
    QQuickItem* classic = Item(QStringLiteral("Choice-LevelClassicGo"));
    QQuickItem* strong = Item(QStringLiteral("Choice-LevelStrongGo"));
    ASSERT_NE(classic, nullptr);
    ASSERT_NE(strong, nullptr);
    EXPECT_TRUE(classic->isVisible());
    EXPECT_EQ(classic->property("text").toString(), QStringLiteral("Classic"));
    EXPECT_FALSE(strong->isVisible());
    // The switch lies under its caption.
    Click(level, 0.5, 0.8);
    ASSERT_TRUE(FramesUntil([&] { return Lobby::Level() == BotLevel::Strong; }, FramesIn(5)));
    // The stored level changes first; the two captions get their own wait because the drawing may
    // follow later.
    EXPECT_TRUE(FramesUntil([&] { return strong->isVisible() && !classic->isVisible(); }, FramesIn(5)));
    EXPECT_EQ(strong->property("text").toString(), QStringLiteral("Strong"));
    Shot("app-lobby-strong-level.png");
}

TEST_F(AppLobbyTest, TheCreateDialogOpensWithItsFields) {
    Click(QStringLiteral("LobbyCreateRoomButton"));
    QQuickItem* panel = Item(QStringLiteral("CreateRoomPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return panel->isVisible(); }, FramesIn(5)));
    QQuickItem* field = Item(QStringLiteral("CreatePrivateRoomInputField"));
    ASSERT_NE(field, nullptr);
    // An item counts as visible only if its parents are too, so this is checked after the panel
    // has opened.
    EXPECT_TRUE(field->isVisible());
    Shot("app-create-room.png");
}

}  // namespace
}  // namespace cardroom
