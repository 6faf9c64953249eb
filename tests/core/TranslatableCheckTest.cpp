/*
 * Making a TranslatableTest logs the labels that have no TranslatableText, hidden ones included,
 * and the TranslatableTexts whose label names no key.
 */
#include "Localization/TranslatableTest.h"

#include <gtest/gtest.h>

#include "Localization/TranslatableText.h"
#include "Platform/Elements.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

TEST(TranslatableCheck, LogsLabelsWithoutTranslationAndTranslationsWithoutKey) {
    test::TestDevice device;
    SceneObject hidden("HiddenPanel");
    hidden.SetActive(false);
    Text translated("CreateRoomLabel"), forgotten("JoinLabel"), hiddenForgotten("SoundLabel"),
        unknown("ScoreLabel"), plain("Title");
    hiddenForgotten.SetParent(&hidden);
    TranslatableText ok(translated), noKey(unknown);
    // The capture must start before check is made, since its construction writes the lines.
    // CreateRoomLabel has a valid key and Title is not named as a label, so neither is listed.
    LogCapture log;
    TranslatableTest check;
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Label without translation: JoinLabel",
                                                     "Label without translation: SoundLabel",
                                                     "Label without translation key: ScoreLabel"}));
}

}  // namespace
}  // namespace cardroom
