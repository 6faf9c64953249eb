/*
 * Drives the switch between the lobby and the room and checks what it does to the active screen,
 * to overlays that are shown or hidden, to tagged panels and to the back key's stack. Each test
 * builds an OverlayScene first and then works on the shared Screens instance and the scene's own
 * objects. The outcome is read from parents, active flags and HideObjectOnEscape::Stack().
 */
#include "Core/Screens.h"

#include <gtest/gtest.h>

#include "OverlayScene.h"
#include "UI/AlertDialog.h"
#include "UI/ConfirmDialog.h"
#include "UI/Popup.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {
namespace {

using test::OverlayScene;

TEST(Screens, StartsOnTheLobbyAndSwitchesBetweenTheTwoScreens) {
    OverlayScene scene;
    Screens& screens = *Screens::Instance();
    EXPECT_EQ(screens.CurrentScreen(), &scene.lobby);
    EXPECT_TRUE(scene.lobby.ActiveSelf());
    EXPECT_FALSE(scene.room.ActiveSelf());
    screens.SwitchToRoom();
    EXPECT_EQ(screens.CurrentScreen(), &scene.room);
    EXPECT_FALSE(scene.lobby.ActiveSelf());
    EXPECT_TRUE(scene.room.ActiveSelf());
    screens.SwitchToLobby();
    EXPECT_TRUE(scene.lobby.ActiveSelf());
    EXPECT_FALSE(scene.room.ActiveSelf());
}

TEST(Screens, ShownOverlaysMoveToTheNewScreenAndStayOpenHiddenOnesStay) {
    OverlayScene scene;
    AlertDialog& alert = *SharedDialogs::AlertDialog();
    ConfirmDialog& confirm = *SharedDialogs::ConfirmDialog();
    int closed = 0;
    alert.SetContent("Connection lost").SetCloseCb([&] { ++closed; }).Show();
    confirm.Show();
    // Showing and then hiding leaves a dialog that has been used but is closed at the switch, so
    // its parent must stay the lobby canvas.
    confirm.Hide();
    Popup* popup = Popup::ShowNew("User Ana sent you a gift.");
    ASSERT_NE(popup, nullptr);
    // auto makes a copy here, so the later comparison covers the order of the entries as well as
    // their number.
    const auto stackBefore = HideObjectOnEscape::Stack();
    Screens::Instance()->SwitchToRoom();
    EXPECT_EQ(alert.Parent(), &scene.room);
    EXPECT_EQ(popup->Parent(), &scene.room);
    EXPECT_TRUE(alert.IsShown());
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(confirm.Parent(), &scene.lobbyCanvas);
    // The alert never left the screen, so it is still the back key's target, and its callback still holds.
    EXPECT_EQ(HideObjectOnEscape::Stack(), stackBefore);
    scene.PressBack();
    EXPECT_EQ(closed, 1);
}

TEST(Screens, APanelTaggedCustomModalClosesOnAScreenChange) {
    OverlayScene scene;
    SceneObject teamDialog("TeamDialog");
    teamDialog.SetTag(std::string(Screens::TagCustomModal));
    teamDialog.SetParent(&scene.room);
    SceneObject chat("Chat");
    chat.SetParent(&scene.room);
    // The panel belongs to the room, so the room is entered first and then left. The untagged chat
    // under the same parent shows that the tag makes the difference.
    Screens::Instance()->SwitchToRoom();
    Screens::Instance()->SwitchToLobby();
    EXPECT_FALSE(teamDialog.ActiveSelf());
    EXPECT_TRUE(chat.ActiveSelf());
}

TEST(Screens, AClosablePanelOfTheOldScreenLeavesTheBackKeyStackUntilItsScreenReturns) {
    OverlayScene scene;
    SceneObject settings("SettingsDialog");
    settings.SetParent(&scene.lobby);
    HideObjectOnEscape backKey(settings);
    EXPECT_EQ(HideObjectOnEscape::Stack().size(), 1u);
    Screens::Instance()->SwitchToRoom();
    EXPECT_TRUE(HideObjectOnEscape::Stack().empty());
    Screens::Instance()->SwitchToLobby();
    // An assertion rather than an expectation, because back() on an empty stack is undefined.
    ASSERT_EQ(HideObjectOnEscape::Stack().size(), 1u);
    EXPECT_EQ(HideObjectOnEscape::Stack().back(), &backKey);
}

}  // namespace
}  // namespace cardroom
