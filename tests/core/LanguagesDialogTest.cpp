/*
 * Clicks through the languages dialog and follows each choice to the stored preference and to a
 * label that is already on screen. A language button changes the language, stores it and hides the
 * dialog in one click, while the back key only hides it.
 */
#include "Localization/LanguagesDialog.h"

#include <gtest/gtest.h>

#include "Localization/TranslatableText.h"
#include "Localization/Translate.h"
#include "Platform/Input.h"
#include "Platform/Preferences.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

TEST(LanguagesDialog, EachButtonChangesTheLanguageStoresItAndClosesTheDialog) {
    test::TestDevice device;
    Text label("LeaveLabel");
    TranslatableText translatable(label);
    device.context.RunFrame();
    LanguagesDialog& dialog = *LanguagesDialog::Instance();
    EXPECT_FALSE(dialog.ActiveSelf());

    struct Case {
        // A pointer to member, so the table can name a button apart from the dialog it is clicked
        // on.
        Button LanguagesDialog::*button;
        const char* stored;
        const char* leave;
    };
    // The label text differs in each row, so a button that left the language as it was would fail
    // on it.
    const Case cases[]{{&LanguagesDialog::SlovenianButton, "Slovene", "Zapusti"},
                       {&LanguagesDialog::SerboCroatianButton, "SerboCroatian", "Napusti"},
                       {&LanguagesDialog::RomanianButton, "Romanian", "Părăsește"},
                       {&LanguagesDialog::EnglishButton, "English", "Leave"}};
    for (const Case& c : cases) {
        dialog.Show();
        (dialog.*c.button).Click();
        EXPECT_FALSE(dialog.ActiveSelf()) << c.stored;
        EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), c.stored);
        EXPECT_EQ(label.Value(), c.leave);
    }
}

TEST(LanguagesDialog, TheBackKeyClosesItWithoutAChange) {
    test::TestDevice device;
    // Sets a known language without the dialog, to compare with after the key press.
    Translate::LoadLanguage(Language::Slovene);
    LanguagesDialog& dialog = *LanguagesDialog::Instance();
    dialog.Show();
    device.context.RunFrame();
    Input::Press(Key::Escape);
    device.context.RunFrame();
    EXPECT_FALSE(dialog.ActiveSelf());
    EXPECT_EQ(Translate::CurrentLanguage(), Language::Slovene);
}

}  // namespace
}  // namespace cardroom
