/*
 * Checks that the leave confirmation toggle mirrors the stored preference and writes it back on
 * each click, and that the back key closes the languages dialog before the settings dialog beneath
 * it.
 */
#include "UI/SettingsDialog.h"

#include <gtest/gtest.h>

#include "Core/Shared.h"
#include "Localization/LanguagesDialog.h"
#include "OverlayScene.h"
#include "Platform/Preferences.h"

namespace cardroom {
namespace {

using test::OverlayScene;

TEST(SettingsDialog, ShowsTheStoredConfirmationAndWritesEveryChange) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored on" : "stored off");
        test::TestDevice device;
        // The preference is stored before the dialog is built, because the toggle is compared with
        // it straight after construction.
        Preferences::SetInt("confirm", stored ? 1 : 0);
        SettingsDialog settings;
        EXPECT_EQ(settings.ConfirmLeaveToggle.IsOn(), stored);
        settings.SetActive(true);
        settings.ConfirmLeaveToggle.Click();
        EXPECT_EQ(Shared::HasConfirmation(), !stored);
        // The default of -1 tells a missing key from a stored 0. With stored on, the first click
        // must leave 0 and the second 1.
        EXPECT_EQ(Preferences::GetInt("confirm", -1), stored ? 0 : 1);
        settings.ConfirmLeaveToggle.Click();
        EXPECT_EQ(Preferences::GetInt("confirm", -1), stored ? 1 : 0);
    }
}

TEST(SettingsDialog, TheLanguageButtonOpensTheLanguagesDialogAndTheBackKeyClosesItFirst) {
    OverlayScene scene;
    SettingsDialog settings;
    settings.SetParent(&scene.lobby);
    LanguagesDialog& languages = *LanguagesDialog::Instance();
    languages.SetParent(&scene.lobby);
    settings.SetActive(true);
    settings.LanguageButton.Click();
    EXPECT_TRUE(languages.ActiveSelf());
    scene.PressBack();
    EXPECT_FALSE(languages.ActiveSelf());
    EXPECT_TRUE(settings.ActiveSelf());
    scene.PressBack();
    EXPECT_FALSE(settings.ActiveSelf());
}

}  // namespace
}  // namespace cardroom
