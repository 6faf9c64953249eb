#pragma once

#include "Localization/ITranslatable.h"
#include "Platform/FirstFrameObject.h"
#include "Platform/Signal.h"

namespace cardroom {

class Dropdown;

// A dropdown whose options are key names: its caption shows the selected key's text and follows every
// language change, while the option list keeps the key names. An option that names no key keeps the
// dropdown's own caption. It sits under its dropdown and lives no longer than it.
class TranslatableDropdown : public FirstFrameObject, public ITranslatable {
public:
    explicit TranslatableDropdown(Dropdown& dropdown);
    ~TranslatableDropdown() override;

    void UpdateTranslation() override;

protected:
    void Start() override;

private:
    void OnSelectionChanged(int option);

    Dropdown& _dropdown;
    Signal<int>::Connection _selection = 0;
};

}  // namespace cardroom
