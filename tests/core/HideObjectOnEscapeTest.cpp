/*
 * Presses the back key in a lobby scene and checks which panel answers. Active panels stand on one
 * shared stack in the order they were activated, and a press hides the one at the back. The
 * lobby's exit question and QuitOnEscapeOrBack act only on a press that finds the stack empty, so
 * the tests follow the stack from press to press.
 */
#include "Utils/HideObjectOnEscape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OverlayScene.h"
#include "Platform/Application.h"
#include "Platform/Frames.h"
#include "UI/AlertDialog.h"
#include "UI/ConfirmDialog.h"
#include "Utils/QuitOnEscapeOrBack.h"

namespace cardroom {
namespace {

using test::OverlayScene;

// A closable panel of the lobby that records its closing.
struct Panel {
    // OnHide tells of a close by the key, not of SetActive(false): when a test hides Settings by
    // hand, nothing is added to closed. The hook keeps a reference to closed, so that vector must
    // outlive the panel.
    Panel(std::string name, SceneObject& parent, std::vector<std::string>& closed) : object(name) {
        object.SetParent(&parent);
        object.SetActive(false);
        backKey.OnHide = [&closed, name] { closed.push_back(name); };
    }
    SceneObject object;
    // Bound to object, so it has to be declared after it: members are built in this order and
    // destroyed in reverse.
    HideObjectOnEscape backKey{object};
};

// The lobby's own rule: with no closable panel open, the back key asks whether to quit.
FrameTask LobbyBackKey() {
    while (true) {
        co_await NextFrame();
        if (Input::GetKeyDown(Key::Escape) && HideObjectOnEscape::Stack().empty())
            SharedDialogs::ConfirmDialog()->SetContent("Do you want to exit?").Show();
    }
}

// Both orders in which the lobby and the panels can check the key within a frame.
TEST(HideObjectOnEscape, EachPressClosesOnlyTheMostRecentPanelThenTheLobbyAsksToQuit) {
    // In both orders the press that closes Settings, the last panel, must not raise the exit
    // question as well.
    for (const bool lobbyChecksFirst : {true, false}) {
        SCOPED_TRACE(lobbyChecksFirst ? "lobby checks first" : "panels check first");
        OverlayScene scene;
        std::vector<std::string> closed;
        Panel settings("Settings", scene.lobby, closed), languages("Languages", scene.lobby, closed);
        // Starting the task before or after the panels are activated is what sets who looks at the
        // key first within a frame.
        if (lobbyChecksFirst) scene.lobby.StartTask(LobbyBackKey());
        settings.object.SetActive(true);
        languages.object.SetActive(true);
        if (!lobbyChecksFirst) scene.lobby.StartTask(LobbyBackKey());
        EXPECT_EQ(HideObjectOnEscape::Stack(),
                  (std::vector<HideObjectOnEscape*>{&settings.backKey, &languages.backKey}));
        scene.PressBack();
        EXPECT_EQ(closed, std::vector<std::string>{"Languages"});
        EXPECT_TRUE(settings.object.ActiveSelf());
        scene.PressBack();
        EXPECT_EQ(closed, (std::vector<std::string>{"Languages", "Settings"}));
        EXPECT_FALSE(SharedDialogs::ConfirmDialog()->IsShown());
        scene.PressBack();
        EXPECT_TRUE(SharedDialogs::ConfirmDialog()->IsShown());
        // The quit question is itself closable: the next press cancels it.
        scene.PressBack();
        EXPECT_FALSE(SharedDialogs::ConfirmDialog()->IsShown());
    }
}

TEST(HideObjectOnEscape, APanelClosedOutOfOrderLeavesTheOthersOnTheStack) {
    OverlayScene scene;
    std::vector<std::string> closed;
    Panel settings("Settings", scene.lobby, closed), languages("Languages", scene.lobby, closed);
    settings.object.SetActive(true);
    languages.object.SetActive(true);
    // Takes the older entry out from under the newer one, without the key.
    settings.object.SetActive(false);
    ASSERT_EQ(HideObjectOnEscape::Stack(), std::vector<HideObjectOnEscape*>{&languages.backKey});
    scene.PressBack();
    EXPECT_EQ(closed, std::vector<std::string>{"Languages"});
    EXPECT_TRUE(HideObjectOnEscape::Stack().empty());
}

struct RecordingHost : ApplicationHost {
    void Quit() override { ++quits; }
    int quits = 0;
};

TEST(QuitOnEscapeOrBack, TheBackKeyQuitsOnlyWhenNoClosablePanelIsOpen) {
    OverlayScene scene;
    auto host = std::make_shared<RecordingHost>();
    Application::SetHost(host);
    QuitOnEscapeOrBack quit(scene.lobby);
    // The alert counts as a closable panel, so the first press closes it and the second one quits.
    SharedDialogs::AlertDialog()->SetContent("Connection lost").Show();
    scene.PressBack();
    EXPECT_EQ(host->quits, 0);
    EXPECT_FALSE(Application::IsQuitting());
    // One more frame shows that the used press does not quit late.
    scene.context.RunFrame();
    EXPECT_EQ(host->quits, 0);
    scene.PressBack();
    EXPECT_EQ(host->quits, 1);
    EXPECT_TRUE(Application::IsQuitting());
    // Quitting is once only, and from then on no shared overlay is made.
    scene.PressBack();
    EXPECT_EQ(host->quits, 1);
    // Code that may run while quitting has to expect a null panel here.
    EXPECT_EQ(SharedDialogs::LoadingPanel(), nullptr);
}

}  // namespace
}  // namespace cardroom
