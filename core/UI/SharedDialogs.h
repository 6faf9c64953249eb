#pragma once

#include "Platform/Signal.h"
#include "Utils/Singleton.h"

namespace cardroom {

class AlertDialog;
class ConfirmDialog;
class LoadingPanel;

// The overlays every screen shares: one alert, one confirmation and one loading panel per device, each made
// from its template on first use and kept across screen changes. Callers set all content and callbacks
// before every Show. Once the application is quitting no overlay is made and each accessor gives none.
class SharedDialogs : public Singleton<SharedDialogs> {
public:
    SharedDialogs();
    ~SharedDialogs() override;

    static cardroom::AlertDialog* AlertDialog();
    static cardroom::ConfirmDialog* ConfirmDialog();
    static cardroom::LoadingPanel* LoadingPanel();

    // Registers the core's plain overlays under the template names "AlertDialog", "ConfirmDialog",
    // "LoadingPanel" and "Popup" (the app and tests start from these).
    static void RegisterDefaultTemplates();

private:
    template <class T>
    T* Get(T*& kept);

    cardroom::AlertDialog* _alertDialog = nullptr;
    cardroom::ConfirmDialog* _confirmDialog = nullptr;
    cardroom::LoadingPanel* _loadingPanel = nullptr;
    bool _isShuttingDown = false;
    Signal<>::Connection _quitting = 0;
};

}  // namespace cardroom
