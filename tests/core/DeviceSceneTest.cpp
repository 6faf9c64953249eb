/*
 * Plays through the app's scene as a player would: choosing a game in the lobby, opening an
 * offline room, watching the deal, switching the language and opening the settings. A test clicks
 * a control, lets simulated time pass on the table, and then looks at the scene's objects, by
 * member or by name. Clicks and static lookups such as Rum::Game go through device.With, so that
 * they act on this device; plain reads of scene objects are done directly.
 */
#include "Catalogue/DeviceScene.h"

#include <gtest/gtest.h>

#include <memory>

#include "Cards/Card.h"
#include "Cards/CardLayout.h"
#include "Cards/CardStack.h"
#include "Catalogue/GameCatalogue.h"
#include "Core/Lobby.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "Games/Tablanet/Game.h"
#include "Localization/Translate.h"
#include "TableDevices.h"

namespace cardroom {
namespace {

// Looks at direct children, not deeper ones, so a test that uses it also pins where an object
// hangs. The first child with the name wins; a missing one gives nullptr.
SceneObject* Child(SceneObject& parent, const std::string& name) {
    for (SceneObject* child : parent.Children())
        if (child->Name() == name) return child;
    return nullptr;
}

// One offline device with the app's scene, in an offline room of four seats.
class DeviceSceneTest : public ::testing::Test {
protected:
    // The scene is constructed and started by hand inside With, so whatever it registers belongs
    // to this device.
    void SetUp() override {
        device.With([&] {
            scene = std::make_unique<DeviceScene>();
            scene->Start();
        });
    }
    // Without this the scene would be destroyed with the fixture's members, outside With. After a
    // test that has already reset the scene this does nothing.
    void TearDown() override {
        device.With([&] { scene.reset(); });
    }
    // Tablanet chosen in the lobby, then "Play Against Computer".
    void EnterTablanet() {
        table.Run(0.1);
        device.With([&] {
            // The game has to be chosen before the room is created, because the room is opened for
            // the choice that stands at that click.
            scene->Lobby.Choice(GameName::Tbl).Toggle.Click();
            scene->Lobby.CreateOfflineRoomButton.Click();
        });
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void.
        ASSERT_TRUE(table.RunUntil([&] { return scene->Rum.ActiveSelf(); }, 10));
    }
    SceneObject* Find(const std::string& name) {
        return device.With([&] { return device.context.Scene().Find(name); });
    }
    test::TableDevices table;
    // Refers into table.devices, so table is declared before it; scene comes last and is therefore
    // destroyed first.
    test::TableDevice& device = table.devices.emplace_back("solo", 1);
    std::unique_ptr<DeviceScene> scene;
};

// Relies on Cre being the game chosen when the scene starts. No frame runs between the click on
// the other toggle and the checks, so the headers have to swap within the click itself.
TEST_F(DeviceSceneTest, TheLobbyShowsTheHeaderOfTheChosenGameOnly) {
    table.Run(0.1);
    EXPECT_TRUE(scene->Lobby.ActiveInHierarchy());
    EXPECT_FALSE(scene->Rum.ActiveSelf());
    EXPECT_TRUE(scene->Lobby.Choice(GameName::Cre).Header.ActiveSelf());
    // A dynamic_cast of nullptr gives nullptr, so the one assertion below covers both a missing
    // child and a child of another type.
    auto* caption = dynamic_cast<Text*>(Child(scene->Lobby.Choice(GameName::Cre).Header, "CreLabel"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Value(), "Crazy Eights");
    device.With([&] { scene->Lobby.Choice(GameName::Tbl).Toggle.Click(); });
    EXPECT_TRUE(scene->Lobby.Choice(GameName::Tbl).Header.ActiveSelf());
    EXPECT_FALSE(scene->Lobby.Choice(GameName::Cre).Header.ActiveSelf());
    table.Run(0.1);
    auto* offline = dynamic_cast<Text*>(Child(scene->Lobby.CreateOfflineRoomButton, "OfflineRoomLabel"));
    ASSERT_NE(offline, nullptr);
    // The expected text comes from Translate, so rewording the caption does not break this check.
    EXPECT_EQ(offline->Value(), device.With([] { return Translate::Get(Translation::OfflineRoom); }));
}

// Every game of the catalogue is offered by the lobby and, once chosen, played at its own table area.
TEST(DeviceScene, EachGameOfTheCatalogueIsChosenInTheLobbyAndPlayedAtItsOwnTable) {
    // Table, device and scene are made anew for each entry, so no choice or room from the previous
    // game is left over.
    for (const GameEntry& entry : GameCatalogue) {
        SCOPED_TRACE(entry.Code);
        test::TableDevices table;
        test::TableDevice& device = table.devices.emplace_back("solo", 1);
        std::unique_ptr<DeviceScene> scene = device.With([] { return std::make_unique<DeviceScene>(); });
        device.With([&] { scene->Start(); });
        table.Run(0.1);
        // The lobby's objects are looked up by names built from GameKey: an entry added to the
        // catalogue needs its Toggle, Header and Help objects or it fails here.
        auto* toggle = dynamic_cast<Toggle*>(Child(scene->Lobby, GameKey(entry) + "Toggle"));
        ASSERT_NE(toggle, nullptr);
        ASSERT_NE(Child(scene->Lobby, GameKey(entry) + "Header"), nullptr);
        ASSERT_NE(Child(scene->Lobby.HelpDialog, GameKey(entry) + "Help"), nullptr);
        device.With([&] {
            // One game is already chosen at the start, and its toggle needs no click.
            if (!toggle->IsOn()) toggle->Click();
            scene->Lobby.CreateOfflineRoomButton.Click();
        });
        ASSERT_TRUE(table.RunUntil([&] { return device.With([] { return Rum::Game() != nullptr; }); }, 10));
        RoomGame* game = device.With([] { return Rum::Game(); });
        ASSERT_NE(game->Parent(), nullptr);
        EXPECT_EQ(game->Parent()->Name(), TableName(entry));
        EXPECT_EQ(game->Parent()->Parent(), &scene->Rum);
        EXPECT_TRUE(game->Parent()->ActiveInHierarchy());
        for (const GameEntry& other : GameCatalogue) {
            // Comparing addresses works because both loops take references into the same
            // GameCatalogue; a loop by value would never match here.
            if (&other == &entry) continue;
            EXPECT_FALSE(Child(scene->Rum, TableName(other))->ActiveSelf()) << other.Code;
        }
        // The local scene would otherwise be destroyed at the end of the iteration, outside With.
        device.With([&] { scene.reset(); });
    }
}

TEST_F(DeviceSceneTest, TheRoomScreenDealsTablanetInsideTheOneCanvas) {
    EnterTablanet();
    SceneObject* tablanet = Find("Tablanet");
    ASSERT_NE(tablanet, nullptr);
    auto* board = dynamic_cast<CardStack*>(Child(*tablanet, "Board"));
    ASSERT_NE(board, nullptr);
    // A card is listed in the stack before it has landed, so the size alone is not enough. The
    // size is tested first, which also keeps the index 3 in range.
    ASSERT_TRUE(table.RunUntil([&] { return board->Cards.size() == 4 && !board->Cards[3]->InFlight(); }, 20));

    EXPECT_EQ(tablanet->Parent()->Name(), "TablanetTable");
    EXPECT_TRUE(tablanet->Parent()->ActiveInHierarchy());
    EXPECT_FALSE(Find("SevensTable")->ActiveSelf());  // only the room's game is shown
    EXPECT_EQ(tablanet->Parent()->Parent(), &scene->Rum);
    EXPECT_EQ(Find("Rum"), &scene->Rum);
    // Cards fly on the one canvas, above the screens.
    EXPECT_EQ(device.With([&] { return TopLevelCanvas(*board->Cards[0]); }), &scene->Root);
    // Every seat is placed under its anchor; the own seat at the bottom holds a hand of six.
    const auto players = device.With([] { return Rum::Players(); });
    ASSERT_EQ(players.size(), 4u);
    for (Player* player : players) {
        ASSERT_NE(player->Parent(), nullptr);
        // Anchors are named by RelSeat, the seat as this device sees it: a player with RelSeat 2
        // hangs under "Seat2", and the device's own player under "Seat0".
        EXPECT_EQ(player->Parent()->Name(), "Seat" + std::to_string(player->RelSeat));
    }
    Player* me = device.With([] { return Rum::Me(); });
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->Parent()->Name(), "Seat0");
    // Hand is tested before its cards because the pointer may still be null when the condition is
    // asked.
    ASSERT_TRUE(table.RunUntil([&] { return me->Hand && me->Hand->Cards.size() == 6; }, 20));
}

TEST_F(DeviceSceneTest, CaptionsFollowTheLanguage) {
    EnterTablanet();
    table.Run(0.1);
    auto* replace = dynamic_cast<Text*>(Find("ReplaceWithBotLabel"));
    ASSERT_NE(replace, nullptr);
    // Kept as a copy, since the same Text object is read again after the language has changed.
    const std::string english = replace->Value();
    EXPECT_EQ(english, device.With([] { return Translate::Get(Translation::ReplaceWithBot); }));
    device.With([] { Translate::LoadLanguage(Language::Slovene); });
    // No frame runs after LoadLanguage, so captions already on screen have to be updated within
    // that call.
    EXPECT_EQ(replace->Value(), device.With([] { return Translate::Get(Translation::ReplaceWithBot); }));
    // Guards the check above, which would also pass if both languages gave the same text.
    EXPECT_NE(replace->Value(), english);
}

TEST_F(DeviceSceneTest, TheSettingsButtonOpensTheSettingsPanelAndItsLanguagesDialog) {
    // Find also returns hidden objects: the dialog is found here although it is not active yet.
    SceneObject* settings = Find("SettingsDialog");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->ActiveSelf());
    device.With([&] { scene->SettingsButton.Click(); });
    EXPECT_TRUE(settings->ActiveInHierarchy());
    table.Run(0.1);
    auto* caption = dynamic_cast<Text*>(Child(*settings, "SettingsLabel"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Value(), device.With([] { return Translate::Get(Translation::Settings); }));
    auto* language = dynamic_cast<Button*>(Child(*settings, "LanguageButton"));
    ASSERT_NE(language, nullptr);
    device.With([&] { language->Click(); });
    EXPECT_TRUE(Find("(singleton) LanguagesDialog") == nullptr);  // the scene's own dialog opened
    SceneObject* languages = Find("LanguagesDialog");
    ASSERT_NE(languages, nullptr);
    EXPECT_TRUE(languages->ActiveInHierarchy());
}

TEST_F(DeviceSceneTest, LeavingTheSceneWhileAGameRunsIsSafe) {
    EnterTablanet();
    table.Run(2);
    ASSERT_TRUE(device.With([] { return Rum::Game() != nullptr; }));
    // The scene goes while the room is still open and the game is running, with no leave
    // beforehand; the list of players has to be empty afterwards.
    device.With([&] { scene.reset(); });
    EXPECT_TRUE(device.With([] { return Rum::Players().empty(); }));
}

}  // namespace
}  // namespace cardroom
