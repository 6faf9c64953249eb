#include "UI/LoadingPanel.h"

#include <utility>

namespace cardroom {

LoadingPanel::LoadingPanel() : Modal("LoadingPanel") {
    MessageText.SetParent(this);
    CancelButton.SetParent(this);
    CancelText.SetParent(&CancelButton);
    CancelButton.OnClick.Connect([this] { Cancel(); });
    _backKey.OnHide = [this] { Cancel(); };
}

// A show without a callback drops any earlier one: it belonged to an operation that is over.
void LoadingPanel::Show(std::string text) {
    Show(std::move(text), nullptr);
}

void LoadingPanel::Show(std::string text, std::function<void()> cancelCb) {
    _cancelCb = std::move(cancelCb);
    MessageText.SetText(std::move(text));
    Modal::Show();
}

void LoadingPanel::Hide() {
    _cancelCb = nullptr;
    Modal::Hide();
}

void LoadingPanel::Cancel() {
    auto callback = std::exchange(_cancelCb, nullptr);
    Hide();
    if (callback) callback();
}

}  // namespace cardroom
