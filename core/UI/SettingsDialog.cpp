#include "UI/SettingsDialog.h"

#include "Core/Shared.h"
#include "Localization/LanguagesDialog.h"

namespace cardroom {

SettingsDialog::SettingsDialog(std::string name) : SceneObject(std::move(name)) {
    SetActive(false);
    LanguageButton.SetParent(this);
    ConfirmLeaveToggle.SetParent(this);
    LanguageButton.OnClick.Connect([this] { ShowLanguages(); });
    ConfirmLeaveToggle.OnValueChanged.Connect([this](bool on) { OnConfirmLeaveToggleChanged(on); });
    ConfirmLeaveToggle.SetIsOn(Shared::HasConfirmation());
}

void SettingsDialog::ShowLanguages() {
    if (auto* languages = LanguagesDialog::Instance()) languages->Show();
}

void SettingsDialog::OnConfirmLeaveToggleChanged(bool hasConfirmation) {
    Shared::SetHasConfirmation(hasConfirmation);
}

}  // namespace cardroom
