/*
 * Checks labels that find their translation key in their object name and follow the chosen
 * language. TranslatableText takes the key on construction, but writes the text and registers for
 * language changes on the label's first active frame. From then on Translate::LoadLanguage renews
 * the text without another frame. A label that names no key keeps what it shows, and a destroyed
 * one must be out of the register.
 */
#include "Localization/TranslatableText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Localization/Translate.h"
#include "Platform/Elements.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

using T = Translation;

class TranslatableTextTest : public ::testing::Test {
protected:
    // Later texts are compared word for word, so the start language must not depend on the device.
    void SetUp() override { Translate::LoadLanguage(Language::English); }
    test::TestDevice device;
};

TEST(TranslatableTextKey, ComesFromTheObjectNameUpToItsLastLabel) {
    struct Case {
        const char* name;
        std::optional<T> key;
    };
    const std::vector<Case> cases{{"CreateRoomLabel", T::CreateRoom}, {"HelpLabel", T::Help},
                                  {"CreateLabelLabel", std::nullopt},  // "CreateLabel" is no key
                                  {"LabelHelp", std::nullopt},         // nothing before the last "Label"
                                  {"SoundLabel2", T::Sound},          {"Help", std::nullopt},
                                  {"helpLabel", std::nullopt},        {"", std::nullopt}};
    // The name is cut at its last Label and the front part must match a key exactly, case
    // included: SoundLabel2 gives Sound, as what follows Label is dropped, while helpLabel gives
    // help, which is no key.
    for (const Case& c : cases) EXPECT_EQ(TranslatableText::KeyFromObjectName(c.name), c.key) << c.name;
}

TEST_F(TranslatableTextTest, ALabelShowsItsKeyFromItsFirstFrameAndFollowsTheLanguage) {
    Text label("HelpLabel");
    label.SetText("placeholder");
    TranslatableText translatable(label);
    EXPECT_EQ(translatable.Translation(), T::Help);
    EXPECT_EQ(label.Value(), "placeholder");  // not before its first frame
    device.context.RunFrame();
    EXPECT_EQ(label.Value(), "Game Rules");
    Translate::LoadLanguage(Language::Romanian);
    EXPECT_EQ(label.Value(), "Regulile jocului");
    Translate::LoadLanguage(Language::Slovene);
    EXPECT_EQ(label.Value(), "Pravila igre");
}

TEST_F(TranslatableTextTest, UpperCaseShowsTheSameWordsInCapitalsWithTheirDiacritics) {
    Text help("HelpLabel"), language("LanguageLabel");
    TranslatableText helpText(help), languageText(language);
    helpText.IsUpperCase = true;  // set by the screen after the label is made
    languageText.IsUpperCase = true;
    // The capitals are applied when the text is written, so a flag set after construction still
    // counts on this first frame, and again on the language changes below.
    device.context.RunFrame();
    EXPECT_EQ(help.Value(), "GAME RULES");
    Translate::LoadLanguage(Language::Slovene);
    EXPECT_EQ(language.Value(), "SLOVENŠČINA");
    Translate::LoadLanguage(Language::Romanian);
    EXPECT_EQ(language.Value(), "ROMÂNĂ");
}

TEST_F(TranslatableTextTest, ALabelNamingNoKeyKeepsItsText) {
    Text label("ScoreLabel");
    label.SetText("12");
    TranslatableText translatable(label);
    device.context.RunFrame();
    // Neither the first frame nor a language change may clear a text set by the screen, such as
    // this score.
    Translate::LoadLanguage(Language::Slovene);
    EXPECT_EQ(translatable.Translation(), std::nullopt);
    EXPECT_EQ(label.Value(), "12");
}

TEST_F(TranslatableTextTest, AHiddenLabelWaitsForItsScreenAndThenFollowsLikeTheOthers) {
    SceneObject screen("Screen");
    screen.SetActive(false);
    Text label("CreateRoomLabel");
    label.SetParent(&screen);
    TranslatableText translatable(label);
    // Frames pass, but they do not count as the label's first frame while its parent is inactive.
    device.context.RunFor(1);
    EXPECT_EQ(label.Value(), "");
    Translate::LoadLanguage(Language::SerboCroatian);
    EXPECT_EQ(label.Value(), "");  // not registered before its first frame
    screen.SetActive(true);
    device.context.RunFrame();
    // The language was changed while the label was hidden; its first frame picks up the current
    // one, so nothing was lost by registering late.
    EXPECT_EQ(label.Value(), "Napravi sobu");
    Translate::LoadLanguage(Language::English);
    EXPECT_EQ(label.Value(), "Create Room");
}

TEST_F(TranslatableTextTest, ALabelThatGoesAwayIsForgottenByLaterLanguageChanges) {
    Text kept("YesLabel");
    TranslatableText keptText(kept);
    {
        Text gone("NoLabel");
        TranslatableText goneText(gone);
        // Both labels need this frame to register. Without it the language change below would
        // reach neither, and the test would prove nothing about the destroyed one.
        device.context.RunFrame();
    }
    Translate::LoadLanguage(Language::Romanian);  // would touch freed labels if they stayed registered
    EXPECT_EQ(kept.Value(), "Da");
}

}  // namespace
}  // namespace cardroom
