import QtQuick
import Cardroom

// A button of the core's scene; the core decides what a click does and whether it counts. Tab reaches it,
// and Space or Enter then click it as the pointer does, with a frame showing which button has the keys.
Rectangle {
    id: button

    property ButtonItem item
    property alias label: caption.text
    property alias font: caption.font
    property color tint: "#2e7d4f"
    // What the screen reader calls the button: its caption, or the name the core gives a symbol's button.
    property string accessibleName: caption.text

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (item) item.click()

    // While it has the keys, Space and Enter are its own and not the table's.
    readonly property bool ownsKeys: activeFocus

    visible: item !== null && item.active
    activeFocusOnTab: visible && item !== null && item.interactable
    Keys.onSpacePressed: item.click()
    Keys.onReturnPressed: item.click()
    Keys.onEnterPressed: item.click()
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
    Rectangle {
        objectName: "KeyFocusFrame"
        visible: button.activeFocus
        anchors.fill: parent
        anchors.margins: -Math.max(3, button.height * 0.08)
        radius: button.radius + Math.max(3, button.height * 0.08)
        color: "transparent"
        border.color: "#ffffff"
        border.width: Math.max(2, button.height * 0.06)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.item !== null && button.item.interactable
        onClicked: button.item.click()
    }
}
