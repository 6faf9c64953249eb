/*
 * Keeps the current device's quitting state and passes a quit on, first to the signal's listeners
 * and then to the host, if one is set.
 */
#include "Platform/Application.h"

#include "Platform/DeviceContext.h"

namespace cardroom::Application {

namespace {
struct ApplicationState {
    std::shared_ptr<ApplicationHost> host;
    bool quitting = false;
    Signal<> quittingSignal;
};
ApplicationState& State() {
    return DeviceContext::Current().Statics<ApplicationState>();
}
}  // namespace

void SetHost(std::shared_ptr<ApplicationHost> host) {
    State().host = std::move(host);
}

void NotifyQuitting() {
    ApplicationState& state = State();
    if (state.quitting) return;
    // Set before the signal, so a listener that calls Quit or NotifyQuitting returns at once
    // instead of telling everyone again.
    state.quitting = true;
    state.quittingSignal.Emit();
}

void Quit() {
    if (State().quitting) return;
    NotifyQuitting();
    if (auto host = State().host) host->Quit();
}

bool IsQuitting() {
    return State().quitting;
}

Signal<>& Quitting() {
    return State().quittingSignal;
}

}  // namespace cardroom::Application
