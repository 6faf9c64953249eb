#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Localization/ITranslatable.h"
#include "Localization/Translation.h"
#include "Utils/Singleton.h"

namespace cardroom {

// The device's interface language and the one table of every text in every language. On creation it takes
// the stored language, or on the first run the one that matches the device's language; every change is
// stored and pushed to all listeners at once.
class Translate : public Singleton<Translate> {
public:
    using Language = cardroom::Language;
    using Translation = cardroom::Translation;
    using Texts = std::map<Language, std::string>;
    using Table = std::map<Translation, Texts>;

    // Preferences key; the value is the language's name.
    static constexpr std::string_view PrefsLanguage = "selectedLanguage";

    Translate();
    ~Translate() override;

    // Every key's texts; built once, before first use, and never changed.
    static const Table& Translations();

    // The key's text in the current language, else its English text; a key without texts logs
    // "Translation missing: " and the key and gives the empty text.
    static std::string Get(Translation key);
    // Get(key) with its "{0}" replaced by the argument.
    static std::string Get(Translation key, const std::string& argument);
    static void LoadLanguage(Language language);
    // The language of that number; a number that names no language gives English.
    static void LoadLanguage(int languageIndex);
    static void RegisterListener(ITranslatable* listener);
    // Forgets a listener that goes away, so that a later change does not reach it.
    static void UnregisterListener(ITranslatable* listener);
    static Language CurrentLanguage();

    // The language the device's own language gives, for the first run.
    static Language FromDeviceLanguage(int systemLanguage);

private:
    static Language InitialLanguage();
    static std::string Text(Translation key, Language language);
    void Load(Language language);
    void Notify();

    Language _language = Language::English;
    std::vector<ITranslatable*> _listeners;
    int _notifying = 0;
};

}  // namespace cardroom
