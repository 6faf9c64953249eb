#pragma once

#include <string_view>

#include "Utils/Singleton.h"

namespace cardroom {

// Switches between the lobby and the room screen. Overlays open at a switch move along to the new screen;
// panels tagged "CustomModal" close.
class Screens : public Singleton<Screens> {
public:
    static constexpr std::string_view TagCustomModal = "CustomModal";

    Screens();

    // The two screens of the device, registered by the scene's setup (or by their controllers); they live as
    // long as the device.
    void SetLobbyScreen(SceneObject* lobby) { _lobby = lobby; }
    void SetRoomScreen(SceneObject* room) { _room = room; }
    // Shows the lobby and hides the room screen, as the application starts.
    void Start();

    void SwitchToLobby();
    void SwitchToRoom();
    void ChangeScreen(SceneObject* screen);
    SceneObject* CurrentScreen() const { return _currentScreen; }

private:
    SceneObject* _lobby = nullptr;
    SceneObject* _room = nullptr;
    SceneObject* _currentScreen = nullptr;
};

}  // namespace cardroom
