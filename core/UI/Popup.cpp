/*
 * Builds self-closing notices, stacks them and times their end. ShowNew copies the template,
 * places the copy, hands it to the scene and calls Show, which starts CloseLater to end it. Since
 * the scene owns the popup, the pointer ShowNew returns must not be used after that end.
 */
#include "UI/Popup.h"

#include "Platform/DeviceContext.h"
#include "Platform/Frames.h"
#include "Platform/Log.h"
#include "Platform/Resources.h"

namespace cardroom {

namespace {
// The popup template, loaded on first use and kept for every later popup of the device.
struct PopupTemplate {
    Resources::Factory factory;
};
}  // namespace

Popup::Popup() : Modal("Popup") {
    SetSize(DefaultSize);
    Label.SetParent(this);
    Button.SetParent(this);
    ButtonText.SetParent(&Button);
}

Popup* Popup::ShowNew(std::string text, double visibleTime, std::function<void()> callback) {
    DeviceContext& device = DeviceContext::Current();
    auto& popupTemplate = device.Statics<PopupTemplate>().factory;
    if (!popupTemplate) popupTemplate = Resources::Load(ResourceName);
    if (!popupTemplate) {
        Log::Error("No popup template to show: " + text);
        return nullptr;
    }
    Vec2 offset;
    // Summed before the new popup exists, so it does not count itself: two shown popups of height
    // 40 give 2 * (40 + 10) = 100 below the template's place.
    for (const Popup* shown : device.Scene().FindActiveObjectsOfType<Popup>())
        offset = offset + Vec2{0, shown->Transform().Size.y + Spacing};
    auto object = popupTemplate();
    auto* popup = dynamic_cast<Popup*>(object.get());
    if (!popup) {
        Log::Error("The popup template makes no popup");
        return nullptr;
    }
    device.Scene().Adopt(std::move(object));
    popup->SetPosition(popup->Transform().Position - offset);
    popup->Show(std::move(text), visibleTime, std::move(callback));
    return popup;
}

void Popup::Show(std::string text, double visibleTime, std::function<void()> callback) {
    Label.SetText(std::move(text));
    Modal::Show();
    StartTask(CloseLater(visibleTime, std::move(callback)));
}

FrameTask Popup::CloseLater(double visibleTime, std::function<void()> callback) {
    co_await WaitSeconds(visibleTime);
    // Runs while this popup is still active, so a popup opened from the callback is placed below
    // it.
    if (callback) callback();
    Hide();
    Device().Scene().Destroy(this);
}

}  // namespace cardroom
