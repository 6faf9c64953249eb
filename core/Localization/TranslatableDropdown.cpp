/*
 * Replaces the dropdown's caption with the translation of the chosen option's key, after each
 * selection and each language change. Both paths end in OnSelectionChanged, which only reads the
 * options.
 */
#include "Localization/TranslatableDropdown.h"

#include "Localization/Translate.h"
#include "Platform/Elements.h"

namespace cardroom {

TranslatableDropdown::TranslatableDropdown(Dropdown& dropdown) : _dropdown(dropdown) {
    SetParent(&dropdown);
    _selection = _dropdown.OnValueChanged.Connect([this](int option) { OnSelectionChanged(option); });
}

TranslatableDropdown::~TranslatableDropdown() {
    // The handler holds a pointer to this object, so it must be gone from the dropdown's signal
    // before the object is.
    _dropdown.OnValueChanged.Disconnect(_selection);
    Translate::UnregisterListener(this);
}

void TranslatableDropdown::Start() {
    Translate::RegisterListener(this);
    UpdateTranslation();
}

void TranslatableDropdown::UpdateTranslation() {
    OnSelectionChanged(_dropdown.Value());
}

void TranslatableDropdown::OnSelectionChanged(int option) {
    const auto& options = _dropdown.Options();
    // An empty list or an index outside it leaves the caption alone.
    if (option < 0 || option >= static_cast<int>(options.size())) return;
    if (const auto key = ParseTranslation(options[static_cast<std::size_t>(option)]))
        _dropdown.SetCaptionText(Translate::Get(*key));
}

}  // namespace cardroom
