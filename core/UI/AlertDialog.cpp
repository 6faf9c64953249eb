#include "UI/AlertDialog.h"

#include <utility>

namespace cardroom {

AlertDialog::AlertDialog() : Dialog("AlertDialog") {
    CloseButton.SetParent(this);
    CloseText.SetParent(&CloseButton);
    CloseButton.OnClick.Connect([this] { Close(); });
    _backKey.OnHide = [this] { Close(); };
}

AlertDialog& AlertDialog::SetCloseCb(std::function<void()> callback) {
    _closeCb = std::move(callback);
    return *this;
}

void AlertDialog::Hide() {
    _closeCb = nullptr;
    Dialog::Hide();
}

// The callback is taken before hiding: it may show this same alert again with a callback of its own.
void AlertDialog::Close() {
    auto callback = std::exchange(_closeCb, nullptr);
    Hide();
    if (callback) callback();
}

}  // namespace cardroom
