#pragma once

#include "Localization/Translation.h"
#include "Platform/Elements.h"
#include "Utils/HideObjectOnEscape.h"
#include "Utils/Singleton.h"

namespace cardroom {

// The panel in which the user picks the interface language: one button per language. A pick changes the
// language on the spot and closes the panel; the back key closes it without a change. Made hidden.
class LanguagesDialog : public Singleton<LanguagesDialog> {
public:
    LanguagesDialog();

    void Show();
    void Close();
    void ChangeLanguage(Language language);

    Button EnglishButton{"EnglishButton"};
    Button SerboCroatianButton{"SerboCroatianButton"};
    Button SlovenianButton{"SlovenianButton"};
    Button RomanianButton{"RomanianButton"};

private:
    void Offer(Button& button, Language language);

    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
