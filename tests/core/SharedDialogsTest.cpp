/*
 * Checks the shared alert, confirm and loading overlays, from their creation on demand to the
 * callbacks that run when they close. Most tests set up a fresh scene, fetch an overlay through
 * SharedDialogs, configure and show it, then close it by button, back key or code. Overlays are
 * reused within a scene, so many checks show the same one a second time to prove that no callback
 * or label is left over. A shown overlay also occupies the HideObjectOnEscape stack, which decides
 * whether the back key reaches the screen beneath.
 */
#include "UI/SharedDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Localization/Translate.h"
#include "OverlayScene.h"
#include "Platform/Application.h"
#include "Platform/Frames.h"
#include "Platform/Log.h"
#include "UI/AlertDialog.h"
#include "UI/ConfirmDialog.h"
#include "UI/LoadingPanel.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {
namespace {

using test::OverlayScene;

// The lobby's rule: with no closable panel open, the back key asks to quit.
FrameTask WatchLikeTheLobby(bool& sawBackKey) {
    // The flag is only ever set, never cleared, so it tells whether any frame so far let the key
    // through. It is held by reference across frames and must outlive the running task.
    while (true) {
        co_await NextFrame();
        if (Input::GetKeyDown(Key::Escape) && HideObjectOnEscape::Stack().empty()) sawBackKey = true;
    }
}

TEST(SharedDialogs, MakesEachOverlayOnceFromItsTemplateHiddenAndOwnedByTheScene) {
    OverlayScene scene;
    AlertDialog* alert = SharedDialogs::AlertDialog();
    ASSERT_NE(alert, nullptr);
    // A second request returns the same object, so settings made through one pointer are seen by
    // every later user.
    EXPECT_EQ(SharedDialogs::AlertDialog(), alert);
    EXPECT_FALSE(alert->IsShown());
    EXPECT_TRUE(scene.context.Scene().Owns(alert));
    ASSERT_NE(SharedDialogs::ConfirmDialog(), nullptr);
    ASSERT_NE(SharedDialogs::LoadingPanel(), nullptr);
    // The search by the base type also finds hidden overlays, and a count of three shows that the
    // repeated request made no extra one.
    EXPECT_EQ(scene.context.Scene().FindObjectsOfType<Modal>().size(), 3u);
}

TEST(SharedDialogs, GivesNoOverlayOnceTheApplicationIsQuitting) {
    OverlayScene scene;
    // One overlay exists before quitting, so the checks below cover both kinds of request: for one
    // already made and for those not yet made.
    ConfirmDialog* before = SharedDialogs::ConfirmDialog();
    ASSERT_NE(before, nullptr);
    Application::Quit();
    EXPECT_EQ(SharedDialogs::AlertDialog(), nullptr);
    EXPECT_EQ(SharedDialogs::ConfirmDialog(), nullptr);
    EXPECT_EQ(SharedDialogs::LoadingPanel(), nullptr);
    // The refused request must not have left an alert behind in the scene.
    EXPECT_EQ(scene.context.Scene().FindObjectsOfType<AlertDialog>().size(), 0u);
}

TEST(SharedDialogs, AMissingTemplateGivesNoOverlayAndALogLine) {
    // A bare device has no overlay templates, unlike the scene used by the other tests.
    test::TestDevice device;
    LogCapture log;
    EXPECT_EQ(SharedDialogs::AlertDialog(), nullptr);
    EXPECT_TRUE(log.Contains("No overlay template AlertDialog"));
}

TEST(Modal, ShowGoesOnTheActiveScreensCanvasBeneathTheOverlaysAlreadyShown) {
    OverlayScene scene;
    // The background takes index 0 on the canvas, so the position of each overlay among its
    // siblings can be told apart.
    SceneObject background("Background");
    background.SetParent(&scene.lobbyCanvas);
    AlertDialog* alert = SharedDialogs::AlertDialog();
    alert->Show();
    EXPECT_EQ(alert->Parent(), &scene.lobbyCanvas);
    EXPECT_EQ(alert->SiblingIndex(), 1);
    LoadingPanel* loading = SharedDialogs::LoadingPanel();
    loading->Show("Loading...");
    // Two children and one overlay shown: the new one goes in front of the alert, drawn beneath it.
    EXPECT_EQ(loading->SiblingIndex(), 1);
    EXPECT_EQ(alert->SiblingIndex(), 2);
    EXPECT_TRUE(loading->IsShown());
}

TEST(Dialog, AnEmptyTitleOrContentHidesItsElementAndHidingDropsTheTitle) {
    OverlayScene scene;
    AlertDialog& alert = *SharedDialogs::AlertDialog();
    alert.SetTitle("Error").SetContent("Room is full").Show();
    EXPECT_TRUE(alert.TitleText.ActiveSelf());
    EXPECT_EQ(alert.TitleText.Value(), "Error");
    alert.SetTitle("");
    EXPECT_FALSE(alert.TitleText.ActiveSelf());
    // The title is set again so that its element is showing before Hide; otherwise the next check
    // would pass because of the empty title alone.
    alert.SetTitle("Error");
    alert.Hide();
    EXPECT_FALSE(alert.TitleText.ActiveSelf());
    // Hiding drops only the title. The content stays and would appear at the next Show unless it
    // is replaced.
    EXPECT_TRUE(alert.ContentText.ActiveSelf());
    EXPECT_EQ(alert.ContentText.Value(), "Room is full");
}

TEST(Dialog, CloneMakesASecondDialogWithTheSameTexts) {
    OverlayScene scene;
    AlertDialog& alert = *SharedDialogs::AlertDialog();
    // The empty title lets the copy be checked for a hidden title element as well as for its
    // content.
    alert.SetTitle("").SetContent("Hello");
    AlertDialog* copy = alert.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &alert);
    EXPECT_EQ(copy->ContentText.Value(), "Hello");
    EXPECT_FALSE(copy->TitleText.ActiveSelf());
    // A clone is a separate object, yet the scene owns it just as it owns the shared one.
    EXPECT_TRUE(scene.context.Scene().Owns(copy));
}

// Each row closes a shown alert one way; the close callback runs exactly once.
TEST(AlertDialog, TheCloseButtonAndTheBackKeyRunTheCloseCallbackOnce) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        OverlayScene scene;
        AlertDialog& alert = *SharedDialogs::AlertDialog();
        int closed = 0;
        alert.SetContent("Room is full").SetCloseCb([&] { ++closed; }).Show();
        // Showing the alert puts one entry on the stack that the back key works from, and closing
        // it either way must take that entry off again.
        EXPECT_EQ(HideObjectOnEscape::Stack().size(), 1u);
        if (byBackKey)
            scene.PressBack();
        else
            alert.CloseButton.Click();
        EXPECT_FALSE(alert.IsShown());
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(HideObjectOnEscape::Stack().empty());
        // Shown again without a callback: closing runs nothing more.
        alert.Show();
        scene.PressBack();
        EXPECT_FALSE(alert.IsShown());
        EXPECT_EQ(closed, 1);
    }
}

TEST(AlertDialog, ACallbackMayShowTheSameAlertAgainWithItsOwnCallback) {
    OverlayScene scene;
    AlertDialog& alert = *SharedDialogs::AlertDialog();
    std::vector<std::string> calls;
    // The callback shows the alert that is just closing. This works only if the alert is hidden
    // and its old callback dropped before the callback runs; otherwise the new Show would be
    // undone or the new callback lost.
    alert.SetContent("first")
        .SetCloseCb([&] {
            calls.push_back("first");
            alert.SetContent("second").SetCloseCb([&] { calls.push_back("second"); }).Show();
        })
        .Show();
    alert.CloseButton.Click();
    EXPECT_TRUE(alert.IsShown());
    EXPECT_EQ(alert.ContentText.Value(), "second");
    alert.CloseButton.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// The text names the case in the trace and also selects the action in the test, so a new case
// needs a matching branch there.
struct ConfirmCase {
    const char* how;
    std::vector<std::string> expected;
};

TEST(ConfirmDialog, EachWayOfAnsweringRunsOnlyItsOwnCallbackOnce) {
    // The back key counts as cancelling, whereas Hide called by code answers nothing and runs
    // neither callback.
    const std::vector<ConfirmCase> cases = {
        {"confirm", {"confirm"}},
        {"cancel", {"cancel"}},
        {"back key", {"cancel"}},
        {"hidden by code", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        OverlayScene scene;
        ConfirmDialog& confirm = *SharedDialogs::ConfirmDialog();
        std::vector<std::string> calls;
        confirm.SetContent("Do you want to leave the room?")
            .SetConfirmCb([&] { calls.push_back("confirm"); })
            .SetCancelCb([&] { calls.push_back("cancel"); })
            .Show();
        // A std::string makes the comparisons below compare text; on the bare pointers they would
        // compare addresses.
        const std::string how = c.how;
        if (how == "confirm") confirm.ConfirmButton.Click();
        if (how == "cancel") confirm.CancelButton.Click();
        if (how == "back key") scene.PressBack();
        if (how == "hidden by code") confirm.Hide();
        EXPECT_FALSE(confirm.IsShown());
        EXPECT_EQ(calls, c.expected);
        // The next use sets no callbacks: neither of the old ones may run.
        confirm.SetContent("Exit?").Show();
        // Each showing can be answered only once, so the dialog is shown twice to try both
        // buttons.
        confirm.CancelButton.Click();
        confirm.Show();
        confirm.ConfirmButton.Click();
        EXPECT_EQ(calls, c.expected);
    }
}

TEST(ConfirmDialog, ASetConfirmTextHoldsThroughLanguageChangesUntilTheDialogIsHidden) {
    OverlayScene scene;
    ConfirmDialog& confirm = *SharedDialogs::ConfirmDialog();
    confirm.Show();
    scene.context.RunFrame();
    EXPECT_EQ(confirm.ConfirmText.Value(), Translate::Get(Translation::Confirm));
    EXPECT_EQ(confirm.CancelText.Value(), Translate::Get(Translation::Cancel));
    // Setting the text while the dialog is already shown replaces the translated label at once.
    confirm.SetContent("Do you want to leave the room?").SetConfirmText("LEAVE").Show();
    EXPECT_FALSE(confirm.ConfirmTextFollowsLanguage());
    // The language changes with the dialog open: the cancel label follows it, while the confirm
    // label that was set by hand stays.
    Translate::LoadLanguage(Language::Slovene);
    EXPECT_EQ(confirm.ConfirmText.Value(), "LEAVE");
    EXPECT_EQ(confirm.CancelText.Value(), Translate::Get(Translation::Cancel));
    confirm.CancelButton.Click();
    // Hidden, the label is the translated one again, in the language now in use.
    EXPECT_TRUE(confirm.ConfirmTextFollowsLanguage());
    EXPECT_EQ(confirm.ConfirmText.Value(), Translate::Get(Translation::Confirm));
    // Makes sure the translated label differs from the set one, without which the check before it
    // would prove nothing.
    EXPECT_NE(confirm.ConfirmText.Value(), "LEAVE");
}

TEST(LoadingPanel, CancellingClosesThePanelAndRunsTheCallbackOnce) {
    OverlayScene scene;
    LoadingPanel& loading = *SharedDialogs::LoadingPanel();
    int cancelled = 0;
    loading.Show("Creating room", [&] { ++cancelled; });
    EXPECT_EQ(loading.MessageText.Value(), "Creating room");
    // The back key on this panel counts as pressing its cancel button, so the callback runs.
    scene.PressBack();
    EXPECT_FALSE(loading.IsShown());
    EXPECT_EQ(cancelled, 1);
    // A plain Show keeps the message; a show with a text alone brings no callback back.
    loading.Show();
    EXPECT_EQ(loading.MessageText.Value(), "Creating room");
    loading.CancelButton.Click();
    // The earlier callback was used up by the first cancel, so the count stays at 1 through both
    // later closings.
    loading.Show("Joining room");
    loading.CancelButton.Click();
    EXPECT_EQ(cancelled, 1);
}

TEST(LoadingPanel, TheBackKeyOnTheLoadingPanelLeavesTheScreenBeneathAlone) {
    OverlayScene scene;
    LoadingPanel& loading = *SharedDialogs::LoadingPanel();
    loading.Show("Creating room");
    bool screenSawBackKey = false;
    // The watcher stands in for the screen beneath and runs in the same frames as the panel.
    scene.lobby.StartTask(WatchLikeTheLobby(screenSawBackKey));
    // The first press closes the panel and must not count for the screen too. Only the second,
    // with no panel left on the stack, reaches it.
    scene.PressBack();
    EXPECT_FALSE(loading.IsShown());
    EXPECT_FALSE(screenSawBackKey);
    scene.PressBack();
    EXPECT_TRUE(screenSawBackKey);
}

}  // namespace
}  // namespace cardroom
