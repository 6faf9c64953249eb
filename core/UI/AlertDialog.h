#pragma once

#include <functional>
#include <string_view>

#include "Localization/TranslatableText.h"
#include "Platform/Elements.h"
#include "UI/Dialog.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {

// An overlay with one close button. The close button, or the back key while the alert is the most recent
// panel, hides it and runs the close callback once.
class AlertDialog : public Dialog<AlertDialog> {
public:
    static constexpr std::string_view ResourceName = "AlertDialog";

    AlertDialog();

    // Run once when the user closes the alert; hiding it ends the callback's use.
    AlertDialog& SetCloseCb(std::function<void()> callback);
    void Hide() override;

    Button CloseButton{"CloseButton"};
    Text CloseText{"CloseLabel"};

private:
    void Close();

    std::function<void()> _closeCb;
    TranslatableText _closeLabel{CloseText};
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
