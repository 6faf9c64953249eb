import QtQuick
import Cardroom

// An on/off switch of the core's scene; Tab reaches it and Space flips it, as a click does.
Rectangle {
    id: toggle

    property ToggleItem item
    // What the screen reader calls the switch: its caption beside it.
    property string accessibleName
    readonly property bool ownsKeys: activeFocus

    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: item !== null && item.isOn
    Accessible.onToggleAction: if (item) item.click()
    activeFocusOnTab: visible && item !== null && item.interactable
    Keys.onSpacePressed: item.click()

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
    Rectangle {
        visible: toggle.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: height / 2
        color: "transparent"
        border.color: "#0b3f25"
        border.width: 2
    }
    MouseArea {
        anchors.fill: parent
        enabled: toggle.item !== null && toggle.item.interactable
        onClicked: toggle.item.click()
    }
}
