/*
 * Keeps the current language and the list of listeners in one instance, and looks texts up in the
 * translation table. A language change goes through Load, which sets the language, stores it and
 * then tells each listener, and these fetch their new text through Get. Listeners are held as
 * plain pointers, so each must unregister before it is destroyed.
 */
#include "Localization/Translate.h"

#include <algorithm>
#include <array>

#include "Platform/DeviceLanguage.h"
#include "Platform/Log.h"
#include "Platform/Preferences.h"

namespace cardroom {

namespace {
// The device languages from Romanian to Slovenian, in the platform's numbering.
constexpr int FirstMappedSystemLanguage = static_cast<int>(SystemLanguage::Romanian);
// Indexed by the distance from Romanian: 0 gives Romanian, 2 Serbo-Croatian and 4 Slovene. The two
// languages between them have no texts and get English.
constexpr std::array<Language, 5> SystemLanguageTable{
    Language::Romanian, Language::English, Language::SerboCroatian, Language::English, Language::Slovene};
}  // namespace

Translate::Translate() : Singleton("Translate") {
    Load(InitialLanguage());
}

Translate::~Translate() = default;

Translate::Language Translate::FromDeviceLanguage(int systemLanguage) {
    const int index = systemLanguage - FirstMappedSystemLanguage;
    if (index < 0 || index >= static_cast<int>(SystemLanguageTable.size())) return Language::English;
    return SystemLanguageTable[static_cast<std::size_t>(index)];
}

Translate::Language Translate::InitialLanguage() {
    // A stored choice outranks the device's language. Since the constructor stores what it loads,
    // the device is asked only while nothing has been stored.
    if (Preferences::HasKey(PrefsLanguage))
        return ParseLanguage(Preferences::GetString(PrefsLanguage)).value_or(Language::English);
    return FromDeviceLanguage(static_cast<int>(DeviceLanguage::Get()));
}

std::string Translate::Get(Translation key) {
    // Past the device's shutdown there is no language any more; English still reads well.
    const Translate* translate = Instance();
    return Text(key, translate ? translate->_language : Language::English);
}

std::string Translate::Get(Translation key, const std::string& argument) {
    std::string text = Get(key);
    // Only the first "{0}" is replaced, and the 3 is its length. An argument that itself contains
    // "{0}" is not searched again.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

std::string Translate::Text(Translation key, Language language) {
    const auto entry = Translations().find(key);
    if (entry == Translations().end()) {
        Log::Warning("Translation missing: " + std::string(TranslationName(key)));
        return {};
    }
    const Texts& texts = entry->second;
    auto text = texts.find(language);
    // A key without a text in this language falls back to English, and then to an empty string.
    if (text == texts.end()) text = texts.find(Language::English);
    return text == texts.end() ? std::string() : text->second;
}

void Translate::LoadLanguage(Language language) {
    if (Translate* translate = Instance()) translate->Load(language);
}

void Translate::LoadLanguage(int languageIndex) {
    const bool known = languageIndex >= 0 && languageIndex < static_cast<int>(AllLanguages.size());
    LoadLanguage(known ? AllLanguages[static_cast<std::size_t>(languageIndex)] : Language::English);
}

Translate::Language Translate::CurrentLanguage() {
    const Translate* translate = Instance();
    return translate ? translate->_language : Language::English;
}

void Translate::RegisterListener(ITranslatable* listener) {
    if (Translate* translate = Instance()) translate->_listeners.push_back(listener);
}

void Translate::UnregisterListener(ITranslatable* listener) {
    // Uses ExistingInstance because this is called from destructors.
    Translate* translate = ExistingInstance();
    if (!translate) return;
    auto& listeners = translate->_listeners;
    // While the listeners are being told, the slot is only emptied, so that the loop's places stay put.
    std::replace(listeners.begin(), listeners.end(), listener, static_cast<ITranslatable*>(nullptr));
    if (translate->_notifying == 0) std::erase(listeners, nullptr);
}

void Translate::Load(Language language) {
    _language = language;
    // Stored by name, which is the form InitialLanguage parses at the next start.
    Preferences::SetString(PrefsLanguage, LanguageName(language));
    Notify();
}

void Translate::Notify() {
    // A counter and not a flag, because a listener may change the language while it is being told.
    // The inner run then goes from 2 back to 1 and leaves the emptied slots for the outer one to
    // remove.
    ++_notifying;
    // By index: a listener may register others while it updates; they are told too.
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        if (_listeners[i]) _listeners[i]->UpdateTranslation();
    if (--_notifying == 0) std::erase(_listeners, nullptr);
}

}  // namespace cardroom
