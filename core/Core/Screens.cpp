/*
 * Makes one screen active at a time and carries the open modals over; both named switches and
 * Start end in ChangeScreen, which does nothing for a null screen.
 */
#include "Core/Screens.h"

#include <vector>

#include "UI/Modal.h"

namespace cardroom {

Screens::Screens() : Singleton("Screens") {}

void Screens::Start() {
    // Before the first switch _currentScreen is null, so ChangeScreen alone would leave an active
    // room showing.
    if (_room && _room != _lobby) _room->SetActive(false);
    ChangeScreen(_lobby);
}

void Screens::SwitchToLobby() {
    ChangeScreen(_lobby);
}

void Screens::SwitchToRoom() {
    ChangeScreen(_room);
}

void Screens::ChangeScreen(SceneObject* screen) {
    if (!screen) return;
    const Scene& scene = Device().Scene();
    // Parked here, they stay on screen while the old screen goes.
    const std::vector<Modal*> open = scene.FindActiveObjectsOfType<Modal>();
    for (Modal* modal : open) modal->SetParent(this);
    for (SceneObject* custom : scene.FindObjectsWithTag(TagCustomModal)) custom->SetActive(false);
    // Showing the current screen again skips this, so it is not turned off and on.
    if (_currentScreen && _currentScreen != screen) _currentScreen->SetActive(false);
    _currentScreen = screen;
    screen->SetActive(true);
    for (Modal* modal : open) modal->SetParent(screen);
}

}  // namespace cardroom
