import QtQuick
import Cardroom

// An on/off switch of the core's scene.
Rectangle {
    id: toggle

    property ToggleItem item

    visible: item !== null && item.active
    opacity: item && item.interactable ? 1 : 0.5
    implicitWidth: implicitHeight * 1.8
    implicitHeight: 24
    radius: height / 2
    color: item && item.isOn ? "#4caf50" : "#9e9e9e"

    Rectangle {
        width: parent.height - 4
        height: width
        radius: width / 2
        y: 2
        x: toggle.item && toggle.item.isOn ? parent.width - width - 2 : 2
        color: "#ffffff"
    }
    MouseArea {
        anchors.fill: parent
        enabled: toggle.item !== null && toggle.item.interactable
        onClicked: toggle.item.click()
    }
}
