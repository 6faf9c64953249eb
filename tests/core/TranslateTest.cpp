#include "Localization/Translate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/DeviceLanguage.h"
#include "Platform/Preferences.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

using T = Translation;

// Writes down every language change it hears of, under its own name.
struct RecordingListener : ITranslatable {
    RecordingListener(std::string who, std::vector<std::string>& log) : name(std::move(who)), heard(log) {}
    void UpdateTranslation() override {
        heard.push_back(name + ":" + std::string(LanguageName(Translate::CurrentLanguage())));
    }
    std::string name;
    std::vector<std::string>& heard;
};

TEST(Translation, KeysAreNumberedInTheirOrderAndKnowTheirNames) {
    const std::vector<std::pair<T, int>> anchors{
        {T::All, 0},           {T::SedmiceHelp, 2},  {T::Settings, 9}, {T::Or, 13},
        {T::Public, 25},       {T::PlayAgain, 40},   {T::Logout, 50},  {T::Inviting, 64},
        {T::ErrOccured, 69},   {T::CoinsAmount, 78}, {T::Add, 89},     {T::Email, 107},
        {T::Leaderboard, 112}, {T::Me, 121}};
    for (auto [key, number] : anchors) EXPECT_EQ(static_cast<int>(key), number) << TranslationName(key);
    for (int i = 0; i < static_cast<int>(TranslationCount); ++i) {
        const auto key = static_cast<T>(i);
        EXPECT_EQ(ParseTranslation(TranslationName(key)), key) << i;
    }
    EXPECT_EQ(TranslationName(T::CreateRoom), "CreateRoom");
    EXPECT_EQ(ParseTranslation("createroom"), std::nullopt);
    EXPECT_EQ(ParseTranslation("Nothing"), std::nullopt);
}

TEST(Translation, LanguagesAreStoredByTheirNames) {
    const std::vector<std::pair<Language, std::string>> names{{Language::English, "English"},
                                                              {Language::Slovene, "Slovene"},
                                                              {Language::SerboCroatian, "SerboCroatian"},
                                                              {Language::Romanian, "Romanian"}};
    for (const auto& [language, name] : names) {
        EXPECT_EQ(LanguageName(language), name);
        EXPECT_EQ(ParseLanguage(name), language);
    }
    EXPECT_EQ(ParseLanguage("Klingon"), std::nullopt);
}

TEST(Translate, TheFirstRunTakesTheDeviceLanguageAndStoresIt) {
    struct Case {
        SystemLanguage device;
        Language expected;
        const char* stored;
    };
    const std::vector<Case> cases{{SystemLanguage::Slovenian, Language::Slovene, "Slovene"},
                                  {SystemLanguage::SerboCroatian, Language::SerboCroatian, "SerboCroatian"},
                                  {SystemLanguage::Romanian, Language::Romanian, "Romanian"},
                                  {SystemLanguage::Russian, Language::English, "English"},
                                  {SystemLanguage::Slovak, Language::English, "English"},
                                  {SystemLanguage::Other, Language::English, "English"}};
    for (const Case& c : cases) {
        test::TestDevice device;
        DeviceLanguage::SetSource(std::make_shared<FixedDeviceLanguage>(c.device));
        EXPECT_EQ(Translate::CurrentLanguage(), c.expected) << c.stored;
        EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), c.stored);
    }
}

TEST(Translate, DeviceLanguageNumbersOutsideTheKnownRangeGiveEnglish) {
    EXPECT_EQ(Translate::FromDeviceLanguage(28), Language::English);
    EXPECT_EQ(Translate::FromDeviceLanguage(29), Language::Romanian);
    EXPECT_EQ(Translate::FromDeviceLanguage(33), Language::Slovene);
    EXPECT_EQ(Translate::FromDeviceLanguage(34), Language::English);
    EXPECT_EQ(Translate::FromDeviceLanguage(-1), Language::English);
}

TEST(Translate, AStoredLanguageWinsOverTheDeviceAndAnUnreadableOneGivesEnglish) {
    {
        test::TestDevice device;
        Preferences::SetString(Translate::PrefsLanguage, "Romanian");
        DeviceLanguage::SetSource(std::make_shared<FixedDeviceLanguage>(SystemLanguage::Slovenian));
        EXPECT_EQ(Translate::CurrentLanguage(), Language::Romanian);
    }
    {
        test::TestDevice device;
        Preferences::SetString(Translate::PrefsLanguage, "Martian");
        DeviceLanguage::SetSource(std::make_shared<FixedDeviceLanguage>(SystemLanguage::Slovenian));
        EXPECT_EQ(Translate::CurrentLanguage(), Language::English);
        EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), "English");
    }
}

TEST(Translate, AKeyWithoutTextsLogsAndGivesTheEmptyText) {
    test::TestDevice device;
    Translate::Instance();
    LogCapture log;
    EXPECT_EQ(Translate::Get(T::Inviting), "");
    EXPECT_EQ(Translate::Get(T::ErrOccured), "");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Translation missing: Inviting", "Translation missing: ErrOccured"}));
}

TEST(Translate, AMissingLanguageFallsBackToEnglish) {
    test::TestDevice device;
    Translate::LoadLanguage(Language::Romanian);
    EXPECT_EQ(Translate::Get(T::Sdm), "Septica");
    EXPECT_EQ(Translate::Get(T::Tbl), "Tablanet");
    EXPECT_EQ(Translate::Get(T::Mau), "Mau Mau");
    Translate::LoadLanguage(Language::SerboCroatian);
    EXPECT_EQ(Translate::Get(T::Tbl), "Tablic");
    EXPECT_EQ(Translate::Get(T::Language), "srpskohrvatski ");
}

TEST(Translate, LoadLanguageStoresItAndTellsEveryListenerInOrder) {
    test::TestDevice device;
    std::vector<std::string> heard;
    RecordingListener first("first", heard), second("second", heard);
    Translate::RegisterListener(&first);
    Translate::RegisterListener(&second);
    Translate::LoadLanguage(Language::Slovene);
    Translate::LoadLanguage(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:Slovene", "second:Slovene", "first:SerboCroatian",
                                               "second:SerboCroatian"}));
    EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), "SerboCroatian");
    EXPECT_EQ(Translate::CurrentLanguage(), Language::SerboCroatian);
}

TEST(Translate, ALanguageNumberThatNamesNoLanguageGivesEnglish) {
    test::TestDevice device;
    Translate::LoadLanguage(Language::Romanian);
    Translate::LoadLanguage(7);
    EXPECT_EQ(Translate::CurrentLanguage(), Language::English);
    Translate::LoadLanguage(-1);
    EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), "English");
}

TEST(Translate, AListenerThatGoesAwayIsNoLongerTold) {
    test::TestDevice device;
    std::vector<std::string> heard;
    auto gone = std::make_unique<RecordingListener>("gone", heard);
    RecordingListener stays("stays", heard);
    Translate::RegisterListener(gone.get());
    Translate::RegisterListener(&stays);
    Translate::UnregisterListener(gone.get());
    gone.reset();
    Translate::LoadLanguage(Language::Slovene);
    EXPECT_EQ(heard, std::vector<std::string>{"stays:Slovene"});
}

}  // namespace
}  // namespace cardroom
