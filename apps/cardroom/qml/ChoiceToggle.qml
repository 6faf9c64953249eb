import QtQuick
import Cardroom

// One toggle of a group of the core's scene (a game to choose) with its caption, lit while it is on.
Rectangle {
    id: choice

    property ToggleItem item
    property TextItem label
    property real unit: 40

    visible: item !== null && item.active
    width: caption.implicitWidth + unit * 0.5
    height: unit * 0.75
    radius: height / 3
    color: item && item.isOn ? "#c77d1a" : "#33000000"
    border.color: item && item.isOn ? "#ffd54f" : "#66ffffff"

    SceneText {
        id: caption
        anchors.centerIn: parent
        item: choice.label
        font.pixelSize: choice.unit * 0.32
        font.bold: choice.item !== null && choice.item.isOn
        color: "#ffffff"
    }
    MouseArea {
        anchors.fill: parent
        enabled: choice.item !== null && choice.item.interactable
        onClicked: choice.item.click()
    }
}
