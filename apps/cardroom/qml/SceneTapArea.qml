import QtQuick
import Cardroom

// Makes what lies under it a button of the core's scene: a click is that button's click.
MouseArea {
    property ButtonItem item

    anchors.fill: parent
    enabled: item !== null && item.active && item.interactable
    onClicked: item.click()
}
