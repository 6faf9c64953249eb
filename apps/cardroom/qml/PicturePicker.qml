import QtQuick
import Cardroom

// A picker of the core (avatars, flags): its pictures in a grid, each a toggle of the core; the flag picker
// also has its filter field.
PanelFrame {
    id: picker

    property SceneItem dialog
    readonly property SceneItem toggles: dialog ? dialog.child("TogglesParent") : null

    visible: dialog !== null && dialog.active
    outsideButton: dialog ? dialog.child("CloseButton") : null
    panelWidth: width * 0.86
    panelHeight: height * 0.86

    Column {
        width: parent.width
        spacing: picker.unit * 0.2
        PanelTitle { owner: picker.dialog; unit: picker.unit }
        SceneInput {
            objectName: "PickerFilter"
            item: picker.dialog ? picker.dialog.child("FilterInputField") : null
            width: parent.width
            font.pixelSize: picker.unit * 0.34
        }
        Flickable {
            width: parent.width
            height: picker.height * 0.86 - picker.unit * 2.6
            contentHeight: pictures.height
            clip: true
            // Pictures the filter leaves out are hidden by the core and take no room.
            Flow {
                id: pictures
                width: parent.width
                Repeater {
                    model: picker.toggles ? picker.toggles.childItems : null
                    Item {
                        required property SceneItem item
                        objectName: "Picture-" + item.name
                        width: picker.unit * 1.2
                        height: width
                        visible: item.active
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 2
                            radius: width / 5
                            color: parent.item.isOn ? "#ffd54f" : "transparent"
                        }
                        ScenePicture {
                            anchors.fill: parent
                            anchors.margins: picker.unit * 0.1
                            item: parent.item.child("Graphic")
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: parent.item.click()
                        }
                    }
                }
            }
        }
    }
}
