/*
 * Creates the shared overlays on demand and registers the templates they come from. Each accessor
 * finds the SharedDialogs instance and passes its own pointer member to Get, which returns the
 * kept overlay or makes one. Templates must be registered before the first access, and callers
 * must be ready for a null result.
 */
#include "UI/SharedDialogs.h"

#include <memory>
#include <string>

#include "Platform/Application.h"
#include "Platform/Log.h"
#include "Platform/Resources.h"
#include "UI/AlertDialog.h"
#include "UI/ConfirmDialog.h"
#include "UI/LoadingPanel.h"
#include "UI/Popup.h"

namespace cardroom {

SharedDialogs::SharedDialogs() : Singleton("SharedDialogs") {
    // Read as well as listened for: an instance made during quitting may have missed the signal.
    _isShuttingDown = Application::IsQuitting();
    _quitting = Application::Quitting().Connect([this] { _isShuttingDown = true; });
}

SharedDialogs::~SharedDialogs() {
    // The connected lambda captures this, so it must not outlive the object.
    Application::Quitting().Disconnect(_quitting);
}

// The argument is a reference to the member, so filling it makes later calls return the same
// overlay. A failure leaves it null, and the next call tries again.
template <class T>
T* SharedDialogs::Get(T*& kept) {
    if (_isShuttingDown) return nullptr;
    if (kept) return kept;
    auto object = Resources::Instantiate(T::ResourceName);
    auto* overlay = dynamic_cast<T*>(object.get());
    if (!overlay) {
        Log::Error("No overlay template " + std::string(T::ResourceName));
        return nullptr;
    }
    // The scene owns it, so it survives every screen change.
    Device().Scene().Adopt(std::move(object));
    kept = overlay;
    return kept;
}

cardroom::AlertDialog* SharedDialogs::AlertDialog() {
    SharedDialogs* dialogs = Instance();
    return dialogs ? dialogs->Get(dialogs->_alertDialog) : nullptr;
}

cardroom::ConfirmDialog* SharedDialogs::ConfirmDialog() {
    SharedDialogs* dialogs = Instance();
    return dialogs ? dialogs->Get(dialogs->_confirmDialog) : nullptr;
}

cardroom::LoadingPanel* SharedDialogs::LoadingPanel() {
    SharedDialogs* dialogs = Instance();
    return dialogs ? dialogs->Get(dialogs->_loadingPanel) : nullptr;
}

void SharedDialogs::RegisterDefaultTemplates() {
    // The class names need their namespace here because the accessors of the same names hide them.
    Resources::Register(std::string(cardroom::AlertDialog::ResourceName),
                        [] { return std::make_unique<cardroom::AlertDialog>(); });
    Resources::Register(std::string(cardroom::ConfirmDialog::ResourceName),
                        [] { return std::make_unique<cardroom::ConfirmDialog>(); });
    Resources::Register(std::string(cardroom::LoadingPanel::ResourceName),
                        [] { return std::make_unique<cardroom::LoadingPanel>(); });
    Resources::Register(std::string(Popup::ResourceName), [] { return std::make_unique<Popup>(); });
}

}  // namespace cardroom
