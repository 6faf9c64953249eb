/*
 * Connects each language button to one action: load that language for the whole application, then
 * hide the panel. The panel is hidden at construction, and Show makes it visible.
 */
#include "Localization/LanguagesDialog.h"

#include "Localization/Translate.h"

namespace cardroom {

LanguagesDialog::LanguagesDialog() : Singleton("LanguagesDialog") {
    Offer(EnglishButton, Language::English);
    Offer(SerboCroatianButton, Language::SerboCroatian);
    Offer(SlovenianButton, Language::Slovene);
    Offer(RomanianButton, Language::Romanian);
    SetActive(false);
}

void LanguagesDialog::Offer(Button& button, Language language) {
    button.SetParent(this);
    // The language is captured by value because the handler runs long after Offer has returned.
    button.OnClick.Connect([this, language] { ChangeLanguage(language); });
}

void LanguagesDialog::Show() {
    SetActive(true);
}

void LanguagesDialog::Close() {
    SetActive(false);
}

void LanguagesDialog::ChangeLanguage(Language language) {
    Translate::LoadLanguage(language);
    Close();
}

}  // namespace cardroom
