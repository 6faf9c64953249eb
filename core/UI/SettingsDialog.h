#pragma once

#include <string>
#include <string_view>

#include "Localization/ITranslatable.h"
#include "Platform/Elements.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {

// The settings panel: the leave-confirmation switch, the way to the languages dialog and the two looks of the
// cards (each suit in its own colour; larger cards), kept in the preferences. It is made hidden; the back key
// closes it.
class SettingsDialog : public SceneObject, public ITranslatable {
public:
    static constexpr std::string_view PrefsFourColours = "fourColourDeck";
    static constexpr std::string_view PrefsLargeCards = "largeCards";

    explicit SettingsDialog(std::string name = "SettingsDialog");
    ~SettingsDialog() override;

    void ShowLanguages();
    void OnConfirmLeaveToggleChanged(bool hasConfirmation);

    Button LanguageButton{"LanguageButton"};
    Toggle ConfirmLeaveToggle{"ConfirmLeaveToggle"};
    Toggle FourColoursToggle{"FourColoursToggle"};
    Toggle LargeCardsToggle{"LargeCardsToggle"};
    Text FourColoursText{"FourColoursText"};
    Text LargeCardsText{"LargeCardsText"};

    void UpdateTranslation() override;

private:
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
