#pragma once

#include <string>

#include "Platform/Elements.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {

// The settings panel: the leave-confirmation switch and the way to the languages dialog. It is made hidden;
// the back key closes it.
class SettingsDialog : public SceneObject {
public:
    explicit SettingsDialog(std::string name = "SettingsDialog");

    void ShowLanguages();
    void OnConfirmLeaveToggleChanged(bool hasConfirmation);

    Button LanguageButton{"LanguageButton"};
    Toggle ConfirmLeaveToggle{"ConfirmLeaveToggle"};

private:
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
