// The lobby's dialogs as a new player meets them, with the window's mouse and keys only: typing goes where
// the cursor is shown, every dialog closes with its close button, a click beside it and the back key, the
// rules show the chosen game alone, the quit question colours its destructive answer, and the public room
// list shows its rooms and closes when one is joined. A screenshot of each is saved into the build folder.
#include <QColor>
#include <memory>

#include "App/RoomServerChoice.h"
#include "AppFixture.h"
#include "Core/Lobby.h"
#include "Localization/HelpTexts.h"
#include "Network/WebSocketClient.h"
#include "Network/WebSocketRoomConnector.h"
#include "Platform/Preferences.h"
#include "RoomCorePeers.h"
#include "RoomService/RoomService.h"

namespace cardroom {
namespace {

using test::FramesIn;

// Opens the lobby's dialogs in a running app through real mouse and key events on its window, then
// checks both the items drawn and the core's state behind them. The helpers follow each key press
// or click beside a panel with two frames, so that the core has taken it in before a test looks.
// Shown and Hidden wait in device time, and Open builds on Click and Shown to bring a panel up and
// have it laid out. Core objects are read under a DeviceScope, which makes this app's device the
// current one.
class AppDialogsTest : public test::AppFixture {
protected:
    // The keys go to the window and not to a chosen field, so the text lands wherever the focus
    // is, which is what the tests examine. Only Latin-1 text can be typed: toLatin1 turns other
    // characters into 0.
    void Type(const QString& text) {
        for (const QChar ch : text) QTest::keyClick(app->Window(), ch.toLatin1());
        RunFrames(2);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(app->Window(), key, modifiers);
        RunFrames(2);
    }
    // Reads the core's value and not the drawn text. The member pointer picks the field, for
    // example &Lobby::UsernameInputField, and the string is returned by value, so it outlives the
    // scope.
    std::string Field(InputField Lobby::*field) {
        DeviceScope scope(app->Device());
        return (Lobby::Instance()->*field).Value();
    }
    // The item may exist while hidden, so its visibility is polled after each frame, for up to
    // five device seconds. An unknown name gives false.
    bool Shown(const QString& name) {
        QQuickItem* item = Item(name);
        return item && FramesUntil([&] { return item->isVisible(); }, FramesIn(5));
    }
    // An unknown name gives false here too, so a misspelt panel cannot pass as a closed one.
    bool Hidden(const QString& name) {
        QQuickItem* item = Item(name);
        return item && FramesUntil([&] { return !item->isVisible(); }, FramesIn(5));
    }
    // The clicks are made in order, each waiting until its item is visible and enabled. A failed
    // assertion leaves only this helper; the calling test runs on.
    void Open(const std::vector<QString>& clicks, const QString& panel) {
        for (const QString& click : clicks) Click(click);
        ASSERT_TRUE(Shown(panel)) << panel.toStdString();
        ASSERT_TRUE(Drawn());
    }
    // A click on the dimmed screen beside every panel: the window's top left corner.
    void ClickBeside() {
        ASSERT_TRUE(Drawn());
        QTest::mouseClick(app->Window(), Qt::LeftButton, {}, QPoint(4, 4));
        RunFrames(2);
    }
};

TEST_F(AppDialogsTest, TypingInAnOpenedDialogGoesIntoItsFieldAndNeverIntoTheNameBehindIt) {
    // Read from the app before any typing, so the later comparisons hold whatever name it started
    // with.
    const std::string name = Field(&Lobby::UsernameInputField);
    // The name field had the cursor when the dialog opened over it.
    Click(QStringLiteral("LobbyNameField"));
    Open({QStringLiteral("LobbyCreateRoomButton")}, QStringLiteral("CreateRoomPanel"));
    Type(QStringLiteral("ro"));
    EXPECT_EQ(Field(&Lobby::CreatePrivateRoomInputField), "ro") << "the dialog's first field has the cursor";
    // A press on the field's margin keeps the cursor in it.
    Click(Item(QStringLiteral("CreatePrivateRoomInputField")), 0.995, 0.5);
    // No click on the text comes first: "ro" becomes "room" only if the press kept both the focus
    // and the cursor's place at the end. A cursor sent to the start would give "omro".
    Type(QStringLiteral("om"));
    EXPECT_EQ(Field(&Lobby::CreatePrivateRoomInputField), "room");
    EXPECT_EQ(Field(&Lobby::UsernameInputField), name) << "nothing reached the name field behind the dialog";
    ShotBothSizes(QStringLiteral("app-dialog-create-typed"));
    Click(QStringLiteral("CreateRoomDialog-Close"));
    ASSERT_TRUE(Hidden(QStringLiteral("CreateRoomPanel")));

    Open({QStringLiteral("LobbyJoinRoomButton")}, QStringLiteral("JoinRoomPanel"));
    // Selecting everything first lets the typed word replace whatever the field already holds, so
    // the exact comparison with "hall" does not depend on a suggested room name.
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("hall"));
    EXPECT_EQ(Field(&Lobby::JoinRoomNameInputField), "hall");
    EXPECT_EQ(Field(&Lobby::UsernameInputField), name);
}

TEST_F(AppDialogsTest, AnEmptiedNameStaysEmptyWhileItIsTypedAndOnlyANameLeftEmptyBecomesAGuest) {
    // The field is taken by its margin, as a hurried press takes it.
    Click(Item(QStringLiteral("LobbyNameField")), 0.02, 0.5);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
    // If a guest name were filled in at this point, the next letters would be added to it and the
    // field would not read just "Ana".
    EXPECT_EQ(Field(&Lobby::UsernameInputField), "");
    Type(QStringLiteral("Ana"));
    EXPECT_EQ(Field(&Lobby::UsernameInputField), "Ana");
    {
        DeviceScope scope(app->Device());
        // The name is already stored although neither Return nor a click elsewhere has ended the
        // typing.
        EXPECT_EQ(Preferences::GetString(Lobby::PrefsPlayerName), "Ana");
    }
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
    // Return ends the typing, and only then may the empty name be replaced.
    Key(Qt::Key_Return);
    const std::string guest = Field(&Lobby::UsernameInputField);
    // rfind from position 0 can match only at the very start, so 0 means the name begins with
    // "Guest"; anything else gives npos.
    EXPECT_EQ(guest.rfind("Guest", 0), 0u) << guest;
}

// Each dialog of the lobby, the way a player opens it, its panel and its close button.
struct DialogCase {
    // Object names to click in order, the last of which opens the panel. More than one means that
    // the panel stands over another dialog.
    std::vector<const char*> open;
    const char* panel;
    const char* close;
};

TEST_F(AppDialogsTest, EveryDialogClosesWithItsCloseButtonAClickBesideItAndTheBackKey) {
    const DialogCase cases[] = {
        {{"LobbySettingsButton"}, "SettingsPanel", "SettingsDialog-Close"},
        {{"LobbySettingsButton", "SettingsLanguageButton"}, "LanguagesPanel", "LanguagesDialog-Close"},
        {{"LobbyHelpButton"}, "HelpPanel", "HelpDialog-Close"},
        {{"LobbyCreateRoomButton"}, "CreateRoomPanel", "CreateRoomDialog-Close"},
        {{"LobbyJoinRoomButton"}, "JoinRoomPanel", "JoinRoomDialog-Close"},
        {{"LobbyAvatar"}, "AvatarPanel", "AvatarDialog-Close"},
        {{"LobbyCountry"}, "CountryPanel", "CountryDialog-Close"},
        {{"LobbyRoomsButton"}, "RoomsPanel", "RoomsDialog-Close"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.panel);
        std::vector<QString> open;
        for (const char* click : c.open) open.push_back(QString::fromUtf8(click));
        const QString panel = QString::fromUtf8(c.panel);
        // The languages dialog stands over the settings: what closes it leaves the settings open.
        const bool overSettings = open.size() > 1;

        Open(open, panel);
        ShotBothSizes(QStringLiteral("app-dialog-%1").arg(panel));
        Click(QString::fromUtf8(c.close));
        EXPECT_TRUE(Hidden(panel)) << "the close button";

        // After the first closing the settings are still open, and the lobby's button lies behind
        // them. Only the last click is repeated for the languages dialog; the others start from
        // the lobby again.
        Open(overSettings ? std::vector<QString>{open.back()} : open, panel);
        ClickBeside();
        EXPECT_TRUE(Hidden(panel)) << "a click beside it";

        Open(overSettings ? std::vector<QString>{open.back()} : open, panel);
        Key(Qt::Key_Escape);
        EXPECT_TRUE(Hidden(panel)) << "the back key";
        if (overSettings) {
            // The first press took away the languages alone. The second closes the settings, so
            // that the next case starts from a bare lobby.
            EXPECT_TRUE(Item(QStringLiteral("SettingsPanel"))->isVisible());
            Key(Qt::Key_Escape);
            EXPECT_TRUE(Hidden(QStringLiteral("SettingsPanel")));
        }
        // Escape in a bare lobby raises the quit question, so seeing it here would mean that one
        // press had been used twice.
        EXPECT_EQ(ShownItem(QStringLiteral("ConfirmView")), nullptr) << "one press closes one panel only";
    }
}

TEST_F(AppDialogsTest, TheQuitQuestionColoursStopAsDestructiveAndAClickBesideItCancels) {
    Key(Qt::Key_Escape);
    ASSERT_TRUE(
        FramesUntil([&] { return ShownItem(QStringLiteral("ConfirmView")) != nullptr; }, FramesIn(5)));
    QQuickItem* stop = ShownItem(QStringLiteral("ConfirmDialog-ConfirmButton"));
    QQuickItem* cancel = ShownItem(QStringLiteral("ConfirmDialog-CancelButton"));
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(stop->property("label").toString(), QStringLiteral("STOP"));
    const QColor destructive = stop->property("tint").value<QColor>();
    const QColor quiet = cancel->property("tint").value<QColor>();
    // The channels run from 0 to 1. A tint at these two limits has red 0.3 above green, while the
    // quiet button must stay under 0.1: a grey with 0.5 in both gives 0 and passes.
    EXPECT_GT(destructive.redF(), 0.6);
    EXPECT_LT(destructive.greenF(), 0.3);
    EXPECT_LT(quiet.redF() - quiet.greenF(), 0.1) << "backing out is not coloured as a danger";
    ShotBothSizes(QStringLiteral("app-quit-question"));
    ClickBeside();
    EXPECT_TRUE(
        FramesUntil([&] { return ShownItem(QStringLiteral("ConfirmView")) == nullptr; }, FramesIn(5)));
    EXPECT_TRUE(Item(QStringLiteral("LobbyScreen"))->isVisible()) << "the app goes on";
}

TEST_F(AppDialogsTest, TheRulesShowOnlyTheChosenGameFromTheTopWithAScrollBar) {
    // Item also finds hidden items, so both are fetched while the help is closed and then used
    // through all three openings.
    QQuickItem* text = Item(QStringLiteral("HelpRulesText"));
    QQuickItem* page = Item(QStringLiteral("HelpRules"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(page, nullptr);
    const std::pair<const char*, std::string> games[] = {{"LobbyRemToggle", HelpTexts::Remi()},
                                                         {"LobbySdmToggle", HelpTexts::Sevens()},
                                                         {"LobbyTblToggle", HelpTexts::Tablanet()}};
    for (const auto& [toggle, rules] : games) {
        SCOPED_TRACE(toggle);
        Click(QString::fromUtf8(toggle));
        Open({QStringLiteral("LobbyHelpButton")}, QStringLiteral("HelpPanel"));
        // The whole text is compared, so another game's rules before or after the chosen ones
        // would fail.
        EXPECT_EQ(text->property("text").toString(), QString::fromStdString(rules));
        // The first round may find 0 because nothing has scrolled yet. The second and third prove
        // the reset, since the round before left the page at 200.
        EXPECT_EQ(page->property("contentY").toDouble(), 0.0) << "the rules start at their top";
        EXPECT_TRUE(Item(QStringLiteral("HelpScrollBar"))->isVisible());
        // Scrolled down, then opened again: the top again.
        page->setProperty("contentY", 200.0);
        if (std::string(toggle) == "LobbySdmToggle") ShotBothSizes(QStringLiteral("app-rules-sevens"));
        Click(QStringLiteral("HelpDialog-Close"));
        ASSERT_TRUE(Hidden(QStringLiteral("HelpPanel")));
    }
}

TEST_F(AppDialogsTest, ThePublicRoomListShowsEachRoomsSizeAndSpeedAndClosesWhenOneIsJoined) {
    Open({QStringLiteral("LobbyRoomsButton")}, QStringLiteral("RoomsPanel"));
    QQuickItem* none = Item(QStringLiteral("NoPublicRooms"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->property("text").toString(), QStringLiteral("Currently there are no public rooms."));
    ShotBothSizes(QStringLiteral("app-rooms-empty"));

    // Another player opens a public fast room of the chosen game at the app's room server.
    RoomOptions options;
    {
        // The host's room takes its options from the app's own lobby, after the speed is set to
        // fast, so it matches the game chosen there.
        DeviceScope scope(app->Device());
        Lobby::Instance()->FastSpeedToggle.SetIsOn(true);
        options = Lobby::Instance()->GetRoomOptions();
    }
    auto io = std::make_shared<WebSocketIo>(1);
    test::RoomDevice host("host", std::make_shared<WebSocketRoomConnector>(app->Rooms().Url(), io));
    ASSERT_TRUE(host.service.Connect(std::string(Lobby::AppVersion)));
    // Two clients have to advance together here. Every frame of the app is followed by one equal
    // step of the host before the condition is asked, for up to 120 device seconds; FramesUntil
    // alone would give the host no frames.
    const auto hostFrames = [&](const std::function<bool()>& until) {
        return FramesUntil(
            [&] {
                host.Frame(FrameDriver::FrameSeconds);
                return until();
            },
            FramesIn(120));
    };
    // The order matters: the host must reach the lobby before it creates the room, and be in the
    // room before the app's list is expected to show it.
    ASSERT_TRUE(hostFrames([&] { return host.service.CurrentState() == RoomService::State::InLobby; }));
    ASSERT_TRUE(host.service.CreateRoom("Open table", options));
    ASSERT_TRUE(hostFrames([&] { return host.service.InRoom(); }));

    const QString join = QStringLiteral("RoomJoin-Open table");
    ASSERT_TRUE(hostFrames([&] { return ShownItem(join) != nullptr; }));
    ASSERT_TRUE(Drawn());
    QQuickItem* entry = ShownItem(QStringLiteral("RoomEntry-Open table"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(none->isVisible());
    // The search starts at this entry because RoomStatus is a name without the room in it. One of
    // four seats is taken, by the host.
    EXPECT_EQ(test::AppDriver::Find(entry, QStringLiteral("RoomStatus"), true)->property("text").toString(),
              QStringLiteral("(1/4)"));
    EXPECT_EQ(test::AppDriver::Find(entry, QStringLiteral("RoomSpeed"), true)->property("text").toString(),
              QStringLiteral("Fast"));
    EXPECT_EQ(ShownItem(join)->property("label").toString(), QStringLiteral("Join"));
    ShotBothSizes(QStringLiteral("app-rooms-one"));

    // The button is looked up again because drawing for the screenshots deletes items the list has
    // let go of, and an earlier pointer could be stale.
    Click(ShownItem(join));
    // The host keeps getting frames while the app joins its room.
    ASSERT_TRUE(hostFrames([&] { return Item(QStringLiteral("RoomScreen"))->isVisible(); }));
    EXPECT_TRUE(Hidden(QStringLiteral("RoomsPanel"))) << "the table comes up without the list over it";
    ShotBothSizes(QStringLiteral("app-rooms-joined"));
}

}  // namespace
}  // namespace cardroom
