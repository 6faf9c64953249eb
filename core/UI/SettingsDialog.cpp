/*
 * Connects the settings panel's switches to stored values and keeps its captions in the current
 * language. The constructor loads each switch, and from then on a change is written straight to
 * its store. The panel is a listener of Translate for its whole life.
 */
#include "UI/SettingsDialog.h"

#include "Core/Shared.h"
#include "Localization/LanguagesDialog.h"
#include "Localization/TablePhrases.h"
#include "Localization/Translate.h"
#include "Utils/PrefsUtil.h"

#include <tuple>

namespace cardroom {

SettingsDialog::SettingsDialog(std::string name) : SceneObject(std::move(name)) {
    SetActive(false);
    LanguageButton.SetParent(this);
    ConfirmLeaveToggle.SetParent(this);
    LanguageButton.OnClick.Connect([this] { ShowLanguages(); });
    ConfirmLeaveToggle.OnValueChanged.Connect([this](bool on) { OnConfirmLeaveToggleChanged(on); });
    ConfirmLeaveToggle.SetIsOn(Shared::HasConfirmation());
    for (auto [toggle, caption, key] : {std::tuple{&FourColoursToggle, &FourColoursText, PrefsFourColours},
                                        std::tuple{&LargeCardsToggle, &LargeCardsText, PrefsLargeCards}}) {
        toggle->SetParent(this);
        caption->SetParent(toggle);
        // Loaded before the listener is connected, so setting the stored value does not write it
        // back.
        toggle->SetIsOn(PrefsUtil::GetBoolean(key, false));
        // The key is captured by value; it views a string constant, so it stays valid after the
        // loop.
        toggle->OnValueChanged.Connect([key](bool on) { PrefsUtil::SetBoolean(key, on); });
    }
    Translate::RegisterListener(this);
    UpdateTranslation();
}

SettingsDialog::~SettingsDialog() {
    // Translate holds this object by pointer and must not call it once it is gone.
    Translate::UnregisterListener(this);
}

void SettingsDialog::UpdateTranslation() {
    FourColoursText.SetText(Phrase(TablePhrase::FourColours, Translate::CurrentLanguage()));
    LargeCardsText.SetText(Phrase(TablePhrase::LargeCards, Translate::CurrentLanguage()));
}

void SettingsDialog::ShowLanguages() {
    // With no languages dialog present, the click does nothing.
    if (auto* languages = LanguagesDialog::Instance()) languages->Show();
}

void SettingsDialog::OnConfirmLeaveToggleChanged(bool hasConfirmation) {
    Shared::SetHasConfirmation(hasConfirmation);
}

}  // namespace cardroom
