import QtQuick
import Cardroom

// A button of the core's scene; the core decides what a click does and whether it counts.
Rectangle {
    id: button

    property ButtonItem item
    property alias label: caption.text
    property alias font: caption.font
    property color tint: "#2e7d4f"

    visible: item !== null && item.active
    opacity: item && item.interactable ? 1 : 0.5
    radius: height / 4
    color: area.pressed ? Qt.darker(tint, 1.2) : tint
    border.color: Qt.lighter(tint, 1.4)
    implicitWidth: caption.implicitWidth + caption.font.pixelSize * 1.4
    implicitHeight: caption.implicitHeight + caption.font.pixelSize * 0.7

    Text {
        id: caption
        anchors.centerIn: parent
        color: "#ffffff"
        font.bold: true
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.item !== null && button.item.interactable
        onClicked: button.item.click()
    }
}
