import QtQuick
import Cardroom

// A switch of the core's scene drawn as its picture (the sound switch and its volume icon): the core swaps
// the picture when the switch flips.
Rectangle {
    id: toggle

    property ToggleItem item
    readonly property ImageItem icon: item ? item.childOfKind(SceneItem.Image) : null

    visible: item !== null && item.active
    radius: width / 2
    color: "#66000000"

    ScenePicture {
        anchors.fill: parent
        anchors.margins: parent.width * 0.15
        item: toggle.icon
    }
    MouseArea {
        anchors.fill: parent
        enabled: toggle.item !== null && toggle.item.interactable
        onClicked: toggle.item.click()
    }
}
