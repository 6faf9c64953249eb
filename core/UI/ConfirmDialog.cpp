#include "UI/ConfirmDialog.h"

#include <utility>

namespace cardroom {

ConfirmDialog::ConfirmDialog() : Dialog("ConfirmDialog") {
    ConfirmButton.SetParent(this);
    ConfirmText.SetParent(&ConfirmButton);
    CancelButton.SetParent(this);
    CancelText.SetParent(&CancelButton);
    ConfirmButton.OnClick.Connect([this] { Confirm(); });
    CancelButton.OnClick.Connect([this] { Cancel(); });
    _backKey.OnHide = [this] { Cancel(); };
}

ConfirmDialog& ConfirmDialog::SetConfirmText(std::string text) {
    _confirmLabel.SetEnabled(false);
    ConfirmText.SetText(std::move(text));
    return *this;
}

ConfirmDialog& ConfirmDialog::SetConfirmCb(std::function<void()> callback) {
    _confirmCb = std::move(callback);
    return *this;
}

ConfirmDialog& ConfirmDialog::SetCancelCb(std::function<void()> callback) {
    _cancelCb = std::move(callback);
    return *this;
}

void ConfirmDialog::Hide() {
    _confirmCb = nullptr;
    _cancelCb = nullptr;
    Dialog::Hide();
    _confirmLabel.SetEnabled(true);
}

// Each button takes its callback before hiding, which drops the other one: a confirmation answered one way
// never runs the other way's callback on a later use.
void ConfirmDialog::Confirm() {
    auto callback = std::exchange(_confirmCb, nullptr);
    Hide();
    if (callback) callback();
}

void ConfirmDialog::Cancel() {
    auto callback = std::exchange(_cancelCb, nullptr);
    Hide();
    if (callback) callback();
}

}  // namespace cardroom
