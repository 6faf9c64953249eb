#pragma once

#include "Core/Screens.h"
#include "Platform/Elements.h"
#include "Platform/Input.h"
#include "TestDevice.h"
#include "UI/SharedDialogs.h"

namespace cardroom::test {

// A device with the lobby and room screens, each with its canvas, and the plain overlay templates.
struct OverlayScene : TestDevice {
    OverlayScene() {
        SharedDialogs::RegisterDefaultTemplates();
        lobbyCanvas.SetParent(&lobby);
        roomCanvas.SetParent(&room);
        Screens* screens = Screens::Instance();
        screens->SetLobbyScreen(&lobby);
        screens->SetRoomScreen(&room);
        screens->Start();
    }
    // One frame with the back key down in it.
    void PressBack() {
        Input::Press(Key::Escape);
        context.RunFrame();
    }

    SceneObject lobby{"Lobby"};
    Canvas lobbyCanvas{"LobbyCanvas"};
    SceneObject room{"Rum"};
    Canvas roomCanvas{"RoomCanvas"};
};

}  // namespace cardroom::test
