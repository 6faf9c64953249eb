/*
 * Checks the label that takes its key from its own text and not from its object name. On its first
 * active frame TranslatableText2 reads the text, and if that is an exact key name, replaces it
 * with the translation; later language changes leave it alone.
 */
#include "Localization/TranslatableText2.h"

#include <gtest/gtest.h>

#include "Localization/Translate.h"
#include "Platform/Elements.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

TEST(TranslatableText2, TranslatesTheKeyNameItHoldsOnceAndThenStays) {
    test::TestDevice device;
    Translate::LoadLanguage(Language::Slovene);
    Text label("Anything");
    label.SetText("JoinRoom");
    TranslatableText2 translatable(label);
    device.context.RunFrame();
    EXPECT_EQ(translatable.Key(), Translation::JoinRoom);
    EXPECT_EQ(label.Value(), "Vstopi v sobo");
    // The key name was overwritten by the translation, and the label does not follow the new
    // language.
    Translate::LoadLanguage(Language::English);
    EXPECT_EQ(label.Value(), "Vstopi v sobo");
}

TEST(TranslatableText2, ATextThatNamesNoKeyStaysAsItIs) {
    test::TestDevice device;
    Text label("Title");
    // The space makes this differ from the key JoinRoom, so the text is kept.
    label.SetText("Join Room");
    TranslatableText2 translatable(label);
    device.context.RunFrame();
    EXPECT_EQ(translatable.Key(), std::nullopt);
    EXPECT_EQ(label.Value(), "Join Room");
}

TEST(TranslatableText2, ReadsTheTextTheScreenSetBeforeItFirstShows) {
    test::TestDevice device;
    Translate::LoadLanguage(Language::English);
    SceneObject screen("Screen");
    screen.SetActive(false);
    Text label("Title");
    label.SetParent(&screen);
    TranslatableText2 translatable(label);
    // The text is set after the translatable part is attached, which works because the text is
    // read on the first frame shown and not on construction.
    label.SetText("CardCount");
    device.context.RunFrame();
    EXPECT_EQ(label.Value(), "CardCount");
    screen.SetActive(true);
    device.context.RunFrame();
    EXPECT_EQ(label.Value(), "Number of cards");
}

}  // namespace
}  // namespace cardroom
