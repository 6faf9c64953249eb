#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Localization/TranslatableText.h"
#include "Platform/Elements.h"
#include "UI/Modal.h"
#include "Utils/HideObjectOnEscape.h"

namespace cardroom {

// An overlay with a message and a cancel button, shown while an operation runs. Cancelling, by the button or
// the back key, only closes the panel and runs the cancel callback once; the operation goes on.
class LoadingPanel : public Modal {
public:
    static constexpr std::string_view ResourceName = "LoadingPanel";

    LoadingPanel();

    using Modal::Show;  // keeps the previous message and callback
    // Shows `text`, with no cancel callback.
    void Show(std::string text);
    void Show(std::string text, std::function<void()> cancelCb);
    // Hiding ends the use of the cancel callback.
    void Hide() override;

    Text MessageText{"MessageText"};
    Button CancelButton{"CancelButton"};
    Text CancelText{"CancelLabel"};

private:
    void Cancel();

    std::function<void()> _cancelCb;
    TranslatableText _cancelLabel{CancelText};
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
