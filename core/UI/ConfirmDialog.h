#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Localization/TranslatableText.h"
#include "Platform/Elements.h"
#include "UI/Dialog.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {

// An overlay with a confirm and a cancel button. Either button hides it and runs its own callback once; the
// back key, while the confirmation is the most recent panel, acts as the cancel button.
class ConfirmDialog : public Dialog<ConfirmDialog> {
public:
    static constexpr std::string_view ResourceName = "ConfirmDialog";

    ConfirmDialog();

    // The confirm button shows `text` instead of its translated label until the dialog is hidden.
    ConfirmDialog& SetConfirmText(std::string text);
    ConfirmDialog& SetConfirmCb(std::function<void()> callback);
    ConfirmDialog& SetCancelCb(std::function<void()> callback);
    // Hiding ends the use of both callbacks and gives the confirm label back to the language.
    void Hide() override;

    // Whether the confirm label follows the language now.
    bool ConfirmTextFollowsLanguage() const { return _confirmLabel.Enabled(); }

    Button ConfirmButton{"ConfirmButton"};
    // Named for its key: it shows Confirm in the current language unless a caller set its text.
    Text ConfirmText{"ConfirmLabel"};
    Button CancelButton{"CancelButton"};
    Text CancelText{"CancelLabel"};

private:
    void Confirm();
    void Cancel();
    std::function<void()> _confirmCb;
    std::function<void()> _cancelCb;
    TranslatableText _confirmLabel{ConfirmText};
    TranslatableText _cancelLabel{CancelText};
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
