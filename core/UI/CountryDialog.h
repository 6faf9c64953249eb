#pragma once

#include <string>

#include "UI/PictureDialog.h"

namespace cardroom {

// The picker of the profile's country flag, over the catalogue's countries. Typing into the filter field
// shows only the flags whose name contains the typed text, in any letter case.
class CountryDialog : public PictureDialog<CountryDialog> {
public:
    CountryDialog();

    InputField FilterInputField{"FilterInputField"};

private:
    void ApplyFilter(const std::string& filter);
};

}  // namespace cardroom
