/*
 * Checks a dropdown whose options are key names while its caption shows the translated text.
 * TranslatableDropdown attaches to an existing Dropdown and renews the caption on a selection that
 * notifies, on its first frame and on a language change. The options themselves stay untouched.
 */
#include "Localization/TranslatableDropdown.h"

#include <gtest/gtest.h>

#include "Localization/Translate.h"
#include "Platform/Elements.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

class TranslatableDropdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected captions are English at first, so the language is fixed here and not left
        // to the device.
        Translate::LoadLanguage(Language::English);
        dropdown.SetOptions({"All", "Sdm", "Tbl", "Mau", "Cre", "Rem"});
    }
    test::TestDevice device;
    Dropdown dropdown{"GameDropdown"};
};

TEST_F(TranslatableDropdownTest, TheCaptionShowsTheSelectedKeyAndFollowsTheLanguage) {
    TranslatableDropdown translatable(dropdown);
    // A notified selection is translated at once, before a frame has run.
    dropdown.SetValue(1);
    EXPECT_EQ(dropdown.CaptionText(), "Sevens");
    device.context.RunFrame();
    Translate::LoadLanguage(Language::Romanian);
    EXPECT_EQ(dropdown.CaptionText(), "Septica");
    dropdown.SetValue(2);
    EXPECT_EQ(dropdown.CaptionText(), "Tablanet");  // no Romanian text: English
    dropdown.SetValue(0);
    EXPECT_EQ(dropdown.CaptionText(), "Toate jocurile");
    // The option must keep its key name: with the translated text in its place, the next language
    // change would have no key to look up.
    EXPECT_EQ(dropdown.Options()[1], "Sdm");
}

TEST_F(TranslatableDropdownTest, TheFirstFrameTranslatesTheSelectionTheScreenRestored) {
    TranslatableDropdown translatable(dropdown);
    // No notification means no translation yet, so the raw key Cre stays in the caption until the
    // first frame.
    dropdown.SetValueWithoutNotify(4);
    EXPECT_EQ(dropdown.CaptionText(), "Cre");
    device.context.RunFrame();
    EXPECT_EQ(dropdown.CaptionText(), "Crazy Eights");
}

TEST_F(TranslatableDropdownTest, AnOptionThatNamesNoKeyKeepsItsOwnCaption) {
    TranslatableDropdown translatable(dropdown);
    device.context.RunFrame();
    dropdown.SetValue(5);  // "Rem" is a game code, not a key
    EXPECT_EQ(dropdown.CaptionText(), "Rem");
    Translate::LoadLanguage(Language::Slovene);
    EXPECT_EQ(dropdown.CaptionText(), "Rem");
}

TEST_F(TranslatableDropdownTest, ADropdownThatGoesAwayIsForgotten) {
    {
        Dropdown other("SpeedDropdown");
        other.SetOptions({"SpeedNormal", "SpeedFast"});
        TranslatableDropdown translatable(other);
        device.context.RunFrame();
        EXPECT_EQ(other.CaptionText(), "Slow");
    }
    // The language change comes after both other and its translatable part are destroyed, so it
    // must no longer reach them.
    Translate::LoadLanguage(Language::Slovene);
    dropdown.SetValue(1);
    EXPECT_EQ(dropdown.CaptionText(), "Sdm");  // this one has no translatable part
}

}  // namespace
}  // namespace cardroom
