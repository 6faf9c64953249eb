import QtQuick
import QtQuick.Window
import Cardroom

// The app's one window: phone-shaped at first, free to resize; every screen lays itself out for the
// window's orientation.
Window {
    id: window

    readonly property bool portrait: height > width

    width: 800
    height: 450
    minimumWidth: 320
    minimumHeight: 320
    visible: true
    title: "Cardroom"
    color: "#0f4d2e"

    LobbyScreen {
        anchors.fill: parent
        portrait: window.portrait
    }
}
