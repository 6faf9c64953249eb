#pragma once

#include <memory>

#include "Platform/Signal.h"

namespace cardroom {

// What quitting does on this kind of build: the app closes its window and ends the process.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;
    virtual void Quit() = 0;
};

// Quitting the application on the current device.
namespace Application {
void SetHost(std::shared_ptr<ApplicationHost> host);
// The logic asks to quit (the back key on a quitting screen, the lobby's exit): the device is marked as
// quitting, Quitting is told, then the host closes the application. Later calls do nothing.
void Quit();
// The platform closes the application by its own means (the window was closed): the same, without asking
// the host again.
void NotifyQuitting();
bool IsQuitting();
// Told once, when the device starts quitting.
Signal<>& Quitting();
}  // namespace Application

}  // namespace cardroom
