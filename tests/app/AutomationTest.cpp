// The automation channel clicks, types and reads what the window draws of the core's scene, through the
// window's mouse and keys; a test panel of scene elements stands in for a screen.
#include "App/Automation.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <functional>
#include <memory>

#include "App/AppRuntime.h"
#include "AppFixture.h"
#include "Cards/CardStack.h"
#include "Catalogue/DeviceScene.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/Props.h"
#include "Platform/Elements.h"
#include "Platform/FrameDriver.h"
#include "RoomService/RoomService.h"

namespace cardroom {
namespace {

// A button, a field and a text of the scene, drawn as the scene's components draw them: each view names
// its object in `item`.
constexpr const char* PanelQml = R"(
import QtQuick
import Cardroom
Item {
    anchors.fill: parent
    z: 1000
    Rectangle {
        property ButtonItem item: probeButton.item
        SceneLookup {
            id: probeButton
            name: "ProbeButton"
        }
        visible: item !== null && item.active
        x: 10; y: 10; width: 120; height: 40
        MouseArea {
            anchors.fill: parent
            enabled: parent.item !== null && parent.item.interactable
            onClicked: parent.item.click()
        }
    }
    Rectangle {
        id: field
        property InputFieldItem item: probeField.item
        SceneLookup {
            id: probeField
            name: "ProbeField"
        }
        x: 10; y: 60; width: 200; height: 40
        TextInput {
            anchors.fill: parent
            text: field.item ? field.item.text : ""
            onTextEdited: field.item.setText(text)
            onEditingFinished: field.item.endEdit()
        }
    }
    Text {
        property TextItem item: probeText.item
        SceneLookup {
            id: probeText
            name: "ProbeText"
        }
        visible: item !== null && item.active
        x: 10; y: 110; width: 200; height: 30
        text: item ? item.text : ""
    }
}
)";

// Each command goes in through Submit, is worked on while frames run, and comes back through the
// answered signal into _answers. The scene elements belong to the fixture, so a test changes them
// directly and the panel shows the change through its bindings.
class AutomationTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        _button = std::make_unique<Button>("ProbeButton");
        _field = std::make_unique<InputField>("ProbeField");
        _text = std::make_unique<Text>("ProbeText");
        _button->OnClick.Connect([this] { ++_clicks; });
        _field->OnEndEdit.Connect([this](const std::string& text) { _ended = text; });
        QQmlComponent component(&app->Engine());
        // The component is built from the text in memory; the URL only names it in error messages
        // and serves as the base for relative paths, so no such file has to exist.
        component.setData(PanelQml, QUrl(QStringLiteral("qrc:/test/Panel.qml")));
        _panel.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(_panel, nullptr) << component.errorString().toStdString();
        // Being a child item of the window's content is what gets the panel drawn and lets
        // anchors.fill take the window's size. It does not pass ownership: _panel still deletes
        // it.
        _panel->setParentItem(app->Window()->contentItem());
        _automation = std::make_unique<Automation>(*app);
        QObject::connect(_automation.get(), &Automation::answered,
                         [this](const QString& line) { _answers.push_back(line.toStdString()); });
    }
    // Removes the automation, and with it the signal connection into _answers, then the panel
    // while the elements it looks up still exist.
    void TearDown() override {
        _automation.reset();
        _panel.reset();
    }

    // Runs frames until the command is answered.
    std::string Do(const QString& command) {
        // Counted before Submit, so an answer given at once is noticed too.
        const std::size_t before = _answers.size();
        _automation->Submit(command);
        // Ten frames past the command's own default limit, so a command that gives up still gets
        // to answer with its error.
        if (!FramesUntil([&] { return _answers.size() > before; }, Automation::DefaultTimeoutFrames + 10))
            return "no answer";
        // This is the newest answer, which belongs to this command only if no earlier one is still
        // waiting.
        return _answers.back();
    }

    // An offline room of four Tablanet seats against the computer, its room screen shown.
    Tablanet::Game* EnterOfflineTablanet() {
        {
            DeviceScope scope(app->Device());
            RoomService& room = RoomService::Instance();
            room.SetOfflineMode(true);
            RoomOptions options;
            options.maxPlayers = 4;
            options.initialProperties = Tablanet::Props::Get();
            options.initialProperties.Set("game", static_cast<std::int32_t>(GameName::Tbl));
            options.initialProperties.Set("speed", 1);
            for (int seat = 0; seat < 4; ++seat)
                options.initialProperties.Set(Player::PropId(seat), PropertyValue{});
            room.CreateRoom(std::nullopt, std::move(options));
        }
        if (!FramesUntil([] { return RoomService::Instance().InRoom(); }, 600)) return nullptr;
        DeviceScope scope(app->Device());
        Screens::Instance()->SwitchToRoom();
        // The pointer is borrowed: the screens keep owning the game, and a test must not delete
        // it.
        for (const auto& game : app->Screens().Games())
            if (auto* tablanet = dynamic_cast<Tablanet::Game*>(game.get())) return tablanet;
        return nullptr;
    }

    std::unique_ptr<Button> _button;
    std::unique_ptr<InputField> _field;
    std::unique_ptr<Text> _text;
    std::unique_ptr<QQuickItem> _panel;
    std::unique_ptr<Automation> _automation;
    std::vector<std::string> _answers;
    int _clicks = 0;
    std::string _ended;
};

TEST_F(AutomationTest, ClicksTypesAndReadsWhatTheWindowDraws) {
    EXPECT_EQ(Do(QStringLiteral("click ProbeButton")), "ok");
    EXPECT_EQ(_clicks, 1);

    _field->SetText("old");
    // One space parts the name from the text; the second is already part of the text, so the field
    // receives " two words".
    EXPECT_EQ(Do(QStringLiteral("type ProbeField  two words")), "ok");
    EXPECT_EQ(_field->Value(), " two words") << "the typed text replaces the old, spaces kept";
    EXPECT_EQ(_ended, " two words") << "Return ends the edit";

    _text->SetText("12 points");
    EXPECT_EQ(Do(QStringLiteral("wait ProbeText 12 points")), "ok");
    EXPECT_EQ(Do(QStringLiteral("text ProbeText")), "ok 12 points");
    EXPECT_EQ(Do(QStringLiteral("shown ProbeText")), "ok true");
    _text->SetActive(false);
    // Gives the window a frame to follow the core, so that the next command sees the text hidden.
    EXPECT_EQ(Do(QStringLiteral("frames 1")), "ok");
    EXPECT_EQ(Do(QStringLiteral("shown ProbeText")), "ok false");

    const QString shot = _dir.filePath(QStringLiteral("shot.png"));
    EXPECT_EQ(Do(QStringLiteral("shot ") + shot), "ok");
    // Reading the file back also catches a missing or broken picture, since QImage then has the
    // size 0 by 0.
    EXPECT_EQ(QImage(shot).size(), app->Window()->size());
}

TEST_F(AutomationTest, ACommandWaitsUntilItsObjectCanBeUsedAndTheNextWaitsForIt) {
    _button->SetActive(false);
    // Submit is used instead of Do, which would run frames until an answer came and use up the
    // time limit while the button is hidden.
    _automation->Submit(QStringLiteral("click ProbeButton"));
    _automation->Submit(QStringLiteral("text ProbeText"));
    RunFrames(5);
    // The text could be read already, but its command waits behind the unanswered click.
    EXPECT_TRUE(_answers.empty());
    _button->SetActive(true);
    _button->SetInteractable(false);
    RunFrames(5);
    EXPECT_TRUE(_answers.empty()) << "a button the core does not let be pressed is not clicked";
    _button->SetInteractable(true);
    // Set after the command was submitted: the answer "ok next" shows that the text is read when
    // the command's turn comes.
    _text->SetText("next");
    RunFrames(3);
    EXPECT_EQ(_clicks, 1);
    EXPECT_EQ(_answers, (std::vector<std::string>{"ok", "ok next"}));
}

TEST_F(AutomationTest, GivesUpOnWhatNeverShows) {
    // With no frames to wait, the errors come at once instead of after the default limit.
    _automation->SetTimeoutFrames(0);
    EXPECT_EQ(Do(QStringLiteral("click NoSuchButton")), "error timeout: click NoSuchButton");
    // The button exists, so it is the child after the slash that cannot be found.
    EXPECT_EQ(Do(QStringLiteral("text ProbeButton/NoSuchChild")),
              "error timeout: text ProbeButton/NoSuchChild");
}

TEST_F(AutomationTest, AutoplayTapsACardOfTheOwnHandAsSoonAsItIsThisDevicesTurn) {
    Tablanet::Game* game = EnterOfflineTablanet();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Do(QStringLiteral("autoplay on")), "ok");
    // Three computer players may go first, each after its moment of thought.
    ASSERT_TRUE(FramesUntil([&] { return game->HumanTurn() != nullptr; }, 20000));
    std::size_t held = 0;
    {
        DeviceScope scope(app->Device());
        held = Rum::Me()->Hand->Cards.size();
    }
    // Far sooner than the turn timer would play for it.
    EXPECT_TRUE(FramesUntil([&] { return game->HumanTurn() == nullptr; }, 30));
    DeviceScope scope(app->Device());
    // Exactly one card is gone: a second card played in the same turn would show here.
    EXPECT_EQ(Rum::Me()->Hand->Cards.size(), held - 1);
}

TEST_F(AutomationTest, RefusesWhatItDoesNotKnow) {
    EXPECT_EQ(Do(QStringLiteral("jump ProbeButton")), "error unknown command: jump ProbeButton");
    // A known command without its object name is refused in the same words, not left to time out.
    EXPECT_EQ(Do(QStringLiteral("click")), "error unknown command: click");
}

}  // namespace
}  // namespace cardroom
