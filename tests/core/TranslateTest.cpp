/*
 * Checks the keys, the table of texts and the choice of language behind the translated interface.
 * Translate::CurrentLanguage settles the language from the stored preference or, failing that,
 * from the device; LoadLanguage changes it, stores its name and then tells the registered
 * listeners. Get looks a key up in the current language and falls back to English. The table tests
 * read Translations directly, so that this fallback cannot hide a missing text. Tests that touch
 * the stored language make their own TestDevice first.
 */
#include "Localization/Translate.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // The language is read back from Translate and not passed in, so the entry is right only
        // if LoadLanguage sets the new language before it tells its listeners.
        heard.push_back(name + ":" + std::string(LanguageName(Translate::CurrentLanguage())));
    }
    std::string name;
    // Several listeners write to the same log, which makes the order among them visible. The log
    // must outlive them.
    std::vector<std::string>& heard;
};

TEST(Translation, KeysAreNumberedInTheirOrderAndKnowTheirNames) {
    // Fixed points spread over the enumeration: a key inserted or removed ahead of one shifts its
    // number and fails here. Add new keys with that in mind, or move the anchors on purpose.
    const std::vector<std::pair<T, int>> anchors{
        {T::All, 0},           {T::SedmiceHelp, 2},  {T::Settings, 9},     {T::Or, 13},
        {T::Public, 25},       {T::PlayAgain, 40},   {T::Logout, 50},      {T::Inviting, 64},
        {T::ErrOccured, 69},   {T::CoinsAmount, 78}, {T::Add, 89},         {T::Email, 107},
        {T::Leaderboard, 112}, {T::Me, 121},         {T::FilterRooms, 129}};
    for (auto [key, number] : anchors) EXPECT_EQ(static_cast<int>(key), number) << TranslationName(key);
    // The round trip also shows that no two keys share a name, since parsing a shared name could
    // give back only one of them.
    for (int i = 0; i < static_cast<int>(TranslationCount); ++i) {
        const auto key = static_cast<T>(i);
        EXPECT_EQ(ParseTranslation(TranslationName(key)), key) << i;
    }
    EXPECT_EQ(TranslationName(T::CreateRoom), "CreateRoom");
    // Parsing is exact about case, and an unknown name gives an empty result and no default key.
    EXPECT_EQ(ParseTranslation("createroom"), std::nullopt);
    EXPECT_EQ(ParseTranslation("Nothing"), std::nullopt);
}

TEST(Translation, LanguagesAreStoredByTheirNames) {
    const std::vector<std::pair<Language, std::string>> names{{Language::English, "English"},
                                                              {Language::Slovene, "Slovene"},
                                                              {Language::SerboCroatian, "SerboCroatian"},
                                                              {Language::Romanian, "Romanian"}};
    // These names are what the preferences hold. If one were renamed, a language stored under the
    // old name could no longer be parsed and the player would be put back to English.
    for (const auto& [language, name] : names) {
        EXPECT_EQ(LanguageName(language), name);
        EXPECT_EQ(ParseLanguage(name), language);
    }
    EXPECT_EQ(ParseLanguage("Klingon"), std::nullopt);
}

// Which languages each key carries: all four, English alone, or English, Slovene and Serbo-Croatian.
TEST(TranslationTable, EveryKeyCarriesExactlyItsLanguages) {
    // A key in neither list is expected to have English, Slovene and Serbo-Croatian. A new key
    // therefore needs an entry in one of the lists only when it has a Romanian text or is English
    // alone.
    const std::vector<T> allFour{T::All,
                                 T::Sdm,
                                 T::Settings,
                                 T::Language,
                                 T::Help,
                                 T::Sound,
                                 T::JoinRandomRoom,
                                 T::CreateRoom,
                                 T::Create,
                                 T::JoinRoom,
                                 T::JoinPrivateRoom,
                                 T::Join,
                                 T::Name,
                                 T::PlayerName,
                                 T::RoomName,
                                 T::Players,
                                 T::Speed,
                                 T::SpeedFast,
                                 T::CardCount,
                                 T::ConfirmLeave,
                                 T::FirstTeam,
                                 T::SecondTeam,
                                 T::Enter,
                                 T::Write,
                                 T::Confirm,
                                 T::Cancel,
                                 T::Close,
                                 T::Yes,
                                 T::No,
                                 T::Loading,
                                 T::Inviting,
                                 T::ErrOccured,
                                 T::LeaveExplanation,
                                 T::Leave,
                                 T::ExitExplanation,
                                 T::Exit,
                                 T::ErrEnterPlayerName,
                                 T::ErrEnterRoomName,
                                 T::ErrRoomNameTaken,
                                 T::ErrRoomFull,
                                 T::ErrRoomDoesntExist,
                                 T::RemiNotAMeld,
                                 T::RemiOpeningTooLow,
                                 T::RemiNotOpened,
                                 T::RemiDoesNotFit,
                                 T::RemiTakenCardUnused,
                                 T::RemiChooseOneCard,
                                 T::FilterRooms,
                                 T::RemiHelp,
                                 T::SedmiceHelp,
                                 T::ResultWins,
                                 T::ResultDraw,
                                 T::ResultGame,
                                 T::ResultTotal,
                                 T::ResultCards,
                                 T::ResultTablas,
                                 T::ResultMostCards,
                                 T::ResultValuables,
                                 T::ActionDraw,
                                 T::ActionPass,
                                 T::ActionTakePenalty,
                                 T::ActionGiveUp,
                                 T::RemiLayDown,
                                 T::RemiDiscard,
                                 T::RemiOpeningSum,
                                 T::ConnectionLost,
                                 T::ResumeFailed,
                                 T::Level,
                                 T::LevelClassic,
                                 T::LevelStrong};
    const std::vector<T> englishOnly{T::TblHelp, T::Mau, T::MauHelp, T::Cre, T::CreHelp, T::Email, T::Pin};
    // Pins the length of the list itself, so that a row dropped from it by accident is noticed
    // before its key is blamed. Change the number together with the list.
    ASSERT_EQ(allFour.size(), 70u);

    const auto in = [](const std::vector<T>& keys, T key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    const Translate::Table& table = Translate::Translations();
    // The right size, together with the lookup of each key in the loop, means one entry for each
    // key and nothing besides.
    EXPECT_EQ(table.size(), TranslationCount);
    for (int i = 0; i < static_cast<int>(TranslationCount); ++i) {
        const auto key = static_cast<T>(i);
        const auto entry = table.find(key);
        ASSERT_NE(entry, table.end()) << TranslationName(key);
        // Built up in the order English, Slovene, Serbo-Croatian, Romanian, because carried is
        // compared as a sequence and not as a set. Sdm ends with four languages, Tbl with the
        // first three and Mau with English alone.
        std::vector<Language> expected{Language::English};
        if (!in(englishOnly, key))
            expected.insert(expected.end(), {Language::Slovene, Language::SerboCroatian});
        if (in(allFour, key)) expected.push_back(Language::Romanian);
        std::vector<Language> carried;
        for (const auto& [language, text] : entry->second) {
            carried.push_back(language);
            // An empty text would still count as a carried language, so it is ruled out
            // separately.
            EXPECT_FALSE(text.empty()) << TranslationName(key) << " " << LanguageName(language);
        }
        EXPECT_EQ(carried, expected) << TranslationName(key);
    }
}

// The texts other screens and messages depend on word for word.
TEST(TranslationTable, HoldsTheFixedTextsWordForWord) {
    struct Fixed {
        T key;
        Language language;
        const char* text;
    };
    const Language En = Language::English, Sl = Language::Slovene, Sh = Language::SerboCroatian,
                   Ro = Language::Romanian;
    // The comparison is exact, down to punctuation and the space at the end of the Serbo-Croatian
    // name of the language. A row here fixes one text; it does not say that the key lacks other
    // languages, as PlayAgain shows with a single English row.
    const std::vector<Fixed> fixed{
        {T::Language, En, "english"},
        {T::Language, Sl, "slovenščina"},
        {T::Language, Sh, "srpskohrvatski "},
        {T::Language, Ro, "română"},
        {T::Sdm, En, "Sevens"},
        {T::Sdm, Sl, "Sedmice"},
        {T::Sdm, Sh, "Sedmice"},
        {T::Sdm, Ro, "Septica"},
        {T::Tbl, En, "Tablanet"},
        {T::Tbl, Sl, "Tabla"},
        {T::Tbl, Sh, "Tablic"},
        {T::Mau, En, "Mau Mau"},
        {T::Cre, En, "Crazy Eights"},
        {T::Help, En, "Game Rules"},
        {T::OfflineRoom, En, "Play Against Computer"},
        {T::Public, En, "For everyone"},
        {T::SpeedFast, En, "Fast"},
        {T::SpeedNormal, En, "Slow"},
        {T::PlayAgain, En, "Do you want a new round?"},
        {T::AddBot, En, "Add computer player"},
        {T::ReplaceWithBot, En, "Replace with computer"},
        {T::LeaveExplanation, En, "Do you want to leave the room?"},
        {T::Leave, En, "Leave"},
        {T::ExitExplanation, En, "Do you want to stop the game?"},
        {T::Exit, En, "Stop"},
        {T::ErrEnterPlayerName, En, "Enter player name."},
        {T::ErrEnterRoomName, En, "Enter room name."},
        {T::ErrRoomNameTaken, En, "There is already a room with this name."},
        {T::ErrRoomFull, En, "Room is full."},
        {T::ErrRoomDoesntExist, En, "Room doesn't exist."},
        {T::ErrIllegalMove, En, "Move not allowed"},
        {T::NoPublicRooms, En, "Currently there are no public rooms."},
        {T::PublicRooms, En, "Public rooms"},
        {T::CoinsAmount, En, "{0} coins"},
        {T::NotEnoughCoins, En, "You don't have enough coins."},
        {T::SelectGift, En, "Select gift"},
        {T::ReceivedGift, En, "User {0} sent you a gift."},
        {T::Loading, En, "Loading..."},
        {T::Connecting, En, "Connecting..."},
    };
    const Translate::Table& table = Translate::Translations();
    for (const Fixed& f : fixed) {
        const auto entry = table.find(f.key);
        ASSERT_NE(entry, table.end()) << TranslationName(f.key);
        // Searched in the table itself: through Get, a missing text would come back in English and
        // the message would not name the gap.
        const auto text = entry->second.find(f.language);
        ASSERT_NE(text, entry->second.end()) << TranslationName(f.key) << " " << LanguageName(f.language);
        EXPECT_EQ(text->second, f.text) << TranslationName(f.key) << " " << LanguageName(f.language);
    }
}

TEST(TranslationTable, EveryLanguageKeepsThePlaceholderOfTheEnglishText) {
    for (const auto& [key, texts] : Translate::Translations()) {
        const std::string& english = texts.at(Language::English);
        // The English text decides. CoinsAmount has {0} in English, so its other texts need it
        // too, or the number would have no place to go; a text without it in English must not gain
        // one.
        const bool placeholder = english.find("{0}") != std::string::npos;
        for (const auto& [language, text] : texts)
            EXPECT_EQ(text.find("{0}") != std::string::npos, placeholder)
                << TranslationName(key) << " " << LanguageName(language);
    }
}

TEST(TranslationTable, EachGameHasRulesOfSeveralParagraphs) {
    for (T key : {T::SedmiceHelp, T::TblHelp, T::MauHelp, T::CreHelp}) {
        const std::string& rules = Translate::Translations().at(key).at(Language::English);
        std::size_t breaks = 0;
        // The search goes on 2 characters later, past the break just found, so that one break is
        // not counted twice.
        for (std::size_t at = rules.find("\n\n"); at != std::string::npos; at = rules.find("\n\n", at + 2))
            ++breaks;
        // Three breaks separate at least four paragraphs.
        EXPECT_GE(breaks, 3u) << TranslationName(key);
    }
}

// A translation that drops a paragraph or changes a count or a point value says other rules than the English.
TEST(TranslationTable, TranslatedRulesSayTheSameParagraphsAndFiguresInEveryLanguage) {
    const auto paragraphs = [](const std::string& text) {
        // Breaks stand between paragraphs, so the count starts at 1: a text with no break is one
        // paragraph.
        std::size_t count = 1;
        for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at + 2))
            ++count;
        return count;
    };
    const auto figures = [](const std::string& text) {
        std::vector<std::string> found;
        std::string current;
        // The added space closes a number at the very end of the text, which would otherwise stay
        // in current and be lost. From "7 or 10" the result is 7 and 10.
        for (char c : text + " ") {
            // A plain comparison works for the bytes of letters such as š too, which may be
            // negative as char and must not be passed to isdigit in that form.
            if (c >= '0' && c <= '9') {
                current += c;
            } else if (!current.empty()) {
                found.push_back(current);
                current.clear();
            }
        }
        return found;
    };
    // Both keys are in the list of those with all four languages, which the lookup below needs: at
    // throws for a language that is not there.
    for (T key : {T::RemiHelp, T::SedmiceHelp}) {
        const auto& rules = Translate::Translations().at(key);
        const std::string& english = rules.at(Language::English);
        for (Language language : AllLanguages) {
            const std::string& text = rules.at(language);
            EXPECT_EQ(paragraphs(text), paragraphs(english))
                << TranslationName(key) << LanguageName(language);
            // The figures are compared in their order, as digits only. The words around them may
            // differ, but two swapped numbers fail, and so does a figure written out as a word in
            // one language.
            EXPECT_EQ(figures(text), figures(english)) << TranslationName(key) << LanguageName(language);
        }
    }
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
        // A new device for each case starts without a stored language. With the one stored by the
        // case before, the device language would not be asked.
        test::TestDevice device;
        // The source has to be in place before the first call of CurrentLanguage, because that
        // call makes the choice.
        DeviceLanguage::SetSource(std::make_shared<FixedDeviceLanguage>(c.device));
        EXPECT_EQ(Translate::CurrentLanguage(), c.expected) << c.stored;
        // Asking for the language was enough to store it; LoadLanguage was not called.
        EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), c.stored);
    }
}

TEST(Translate, DeviceLanguageNumbersOutsideTheKnownRangeGiveEnglish) {
    // The numbers on both sides of the two hits are tried: 28 lies just below Romanian and 34 just
    // above Slovene, so a table shifted by one place fails. A negative number must be caught
    // before it is used as an index.
    EXPECT_EQ(Translate::FromDeviceLanguage(28), Language::English);
    EXPECT_EQ(Translate::FromDeviceLanguage(29), Language::Romanian);
    EXPECT_EQ(Translate::FromDeviceLanguage(33), Language::Slovene);
    EXPECT_EQ(Translate::FromDeviceLanguage(34), Language::English);
    EXPECT_EQ(Translate::FromDeviceLanguage(-1), Language::English);
}

TEST(Translate, AStoredLanguageWinsOverTheDeviceAndAnUnreadableOneGivesEnglish) {
    {
        // The block ends this device before the next one is made, so the two cases share no
        // preferences.
        test::TestDevice device;
        Preferences::SetString(Translate::PrefsLanguage, "Romanian");
        // The device speaks another language than the stored one; otherwise the result would not
        // show which of them won.
        DeviceLanguage::SetSource(std::make_shared<FixedDeviceLanguage>(SystemLanguage::Slovenian));
        EXPECT_EQ(Translate::CurrentLanguage(), Language::Romanian);
    }
    {
        test::TestDevice device;
        Preferences::SetString(Translate::PrefsLanguage, "Martian");
        DeviceLanguage::SetSource(std::make_shared<FixedDeviceLanguage>(SystemLanguage::Slovenian));
        // An unreadable name counts as a choice already made: the result is English and not the
        // Slovene of the device.
        EXPECT_EQ(Translate::CurrentLanguage(), Language::English);
        // The bad value is replaced in the preferences too, so the next start reads a valid name.
        EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), "English");
    }
}

TEST(Translate, TheInvitingAndErrorTextsAreGivenInEveryLanguageWithoutALogLine) {
    test::TestDevice device;
    const std::vector<std::pair<Language, std::pair<const char*, const char*>>> cases{
        {Language::English, {"Inviting...", "An error occurred."}},
        {Language::Slovene, {"Povabljanje...", "Prišlo je do napake."}},
        {Language::SerboCroatian, {"Pozivanje...", "Došlo je do greške."}},
        {Language::Romanian, {"Se trimite invitația...", "A apărut o eroare."}}};
    for (const auto& [language, texts] : cases) {
        Translate::LoadLanguage(language);
        // Made after LoadLanguage and anew for each language, so that the lines it holds come from
        // the two lookups alone.
        LogCapture log;
        EXPECT_EQ(Translate::Get(T::Inviting), texts.first) << LanguageName(language);
        EXPECT_EQ(Translate::Get(T::ErrOccured), texts.second) << LanguageName(language);
        EXPECT_TRUE(log.Lines().empty()) << LanguageName(language);
    }
}

TEST(Translate, AMissingLanguageFallsBackToEnglish) {
    test::TestDevice device;
    Translate::LoadLanguage(Language::Romanian);
    EXPECT_EQ(Translate::Get(T::Sdm), "Septica");
    // Tbl has no Romanian text and Mau has English alone, so both come back in English, while Sdm
    // above has its own. The fallback works key by key and does not switch the language.
    EXPECT_EQ(Translate::Get(T::Tbl), "Tablanet");
    EXPECT_EQ(Translate::Get(T::Mau), "Mau Mau");
    Translate::LoadLanguage(Language::SerboCroatian);
    EXPECT_EQ(Translate::Get(T::Tbl), "Tablic");
    EXPECT_EQ(Translate::Get(T::Language), "srpskohrvatski ");
}

TEST(Translate, GetGivesEveryKeyInEachLanguageItCarriesWithoutALogLine) {
    test::TestDevice device;
    for (Language language : AllLanguages) {
        Translate::LoadLanguage(language);
        LogCapture log;
        for (const auto& [key, texts] : Translate::Translations()) {
            const auto own = texts.find(language);
            // The same rule as in Get, worked out from the table: in Romanian, Sdm expects its own
            // text and Tbl the English one.
            const std::string& expected = own != texts.end() ? own->second : texts.at(Language::English);
            EXPECT_EQ(Translate::Get(key), expected) << TranslationName(key) << " " << LanguageName(language);
        }
        // Falling back is a normal case and must stay silent; a line for each such key would fill
        // the log in Romanian, which lacks many texts.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(Translate, LoadLanguageStoresItAndTellsEveryListenerInOrder) {
    test::TestDevice device;
    std::vector<std::string> heard;
    RecordingListener first("first", heard), second("second", heard);
    Translate::RegisterListener(&first);
    Translate::RegisterListener(&second);
    Translate::LoadLanguage(Language::Slovene);
    // The overload that takes a number goes the same way as the one above: 2 is Serbo-Croatian,
    // and it is stored and announced alike.
    Translate::LoadLanguage(2);
    // Four entries for two changes: registering alone tells a listener nothing, and within one
    // change they are told in the order they were registered.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:Slovene", "second:Slovene", "first:SerboCroatian",
                                               "second:SerboCroatian"}));
    EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), "SerboCroatian");
    EXPECT_EQ(Translate::CurrentLanguage(), Language::SerboCroatian);
}

TEST(Translate, ALanguageNumberThatNamesNoLanguageGivesEnglish) {
    test::TestDevice device;
    // Starts from Romanian so that English below is a real change and not just the language left
    // as it was.
    Translate::LoadLanguage(Language::Romanian);
    // A number past the last language is not ignored, which would leave Romanian in place; it
    // selects English.
    Translate::LoadLanguage(7);
    EXPECT_EQ(Translate::CurrentLanguage(), Language::English);
    Translate::LoadLanguage(-1);
    // The preference holds the language really used, not the number that was asked for.
    EXPECT_EQ(Preferences::GetString(Translate::PrefsLanguage), "English");
}

TEST(Translate, AListenerThatGoesAwayIsNoLongerTold) {
    test::TestDevice device;
    std::vector<std::string> heard;
    auto gone = std::make_unique<RecordingListener>("gone", heard);
    RecordingListener stays("stays", heard);
    Translate::RegisterListener(gone.get());
    Translate::RegisterListener(&stays);
    // The register is given a plain pointer while the test owns the object, so it has to be taken
    // out before reset destroys it. Otherwise the next language change would call a dead listener.
    Translate::UnregisterListener(gone.get());
    gone.reset();
    Translate::LoadLanguage(Language::Slovene);
    // The listener registered after the removed one must still be told, and once.
    EXPECT_EQ(heard, std::vector<std::string>{"stays:Slovene"});
}

}  // namespace
}  // namespace cardroom
