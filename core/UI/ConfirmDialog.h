#pragma once

#include <functional>
#include <string>
#include <string_view>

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
    bool ConfirmTextFollowsLanguage() const { return _confirmTextFollowsLanguage; }

    Button ConfirmButton{"ConfirmButton"};
    Text ConfirmText{"ConfirmLabel"};
    Button CancelButton{"CancelButton"};

private:
    void Confirm();
    void Cancel();
    void FollowLanguage(bool follow);

    std::function<void()> _confirmCb;
    std::function<void()> _cancelCb;
    bool _confirmTextFollowsLanguage = true;
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
