/*
 * Fills the picker with country toggles and narrows them as the filter text changes.
 */
#include "UI/CountryDialog.h"

#include "Utils/TextCase.h"

namespace cardroom {

CountryDialog::CountryDialog() : PictureDialog("CountryDialog", Sprites::Countries()) {
    FilterInputField.SetParent(this);
    FilterInputField.OnValueChanged.Connect([this](const std::string& filter) { ApplyFilter(filter); });
}

void CountryDialog::ApplyFilter(const std::string& filter) {
    // An empty filter is found at position 0 of any name, so clearing the field shows every flag
    // again.
    const std::string wanted = ToLower(filter);
    for (const auto& toggle : Toggles())
        toggle->SetActive(ToLower(toggle->Picture.Name).find(wanted) != std::string::npos);
}

}  // namespace cardroom
