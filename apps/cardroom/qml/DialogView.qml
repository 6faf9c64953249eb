import QtQuick
import Cardroom

// An alert, a confirmation or a loading panel of the core: its title and text, and its buttons with their
// captions, which the core translates.
PanelFrame {
    id: dialog

    property SceneItem dialog
    property var buttons: []
    // The button a click beside the dialog presses, where that is safe (close, cancel).
    property string outsideName: ""

    outsideButton: dialog.dialog && outsideName !== "" ? dialog.dialog.child(outsideName) : null

    Column {
        width: parent.width
        spacing: dialog.unit * 0.3
        SceneText {
            item: dialog.dialog ? dialog.dialog.child("TitleText") : null
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: dialog.unit * 0.45
            font.bold: true
            color: "#0b3f25"
        }
        SceneText {
            item: dialog.dialog ? dialog.dialog.child("ContentText") ?? dialog.dialog.child("MessageText") : null
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: dialog.unit * 0.38
            color: "#202020"
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: dialog.unit * 0.4
            Repeater {
                model: dialog.buttons
                SceneButton {
                    required property var modelData
                    objectName: dialog.dialog ? dialog.dialog.typeName + "-" + modelData[0] : ""
                    item: dialog.dialog ? dialog.dialog.child(modelData[0]) : null
                    readonly property TextItem caption: dialog.dialog ? dialog.dialog.child(modelData[1]) : null
                    label: caption ? caption.text : ""
                    font.pixelSize: dialog.unit * 0.36
                    // Every confirmation asks before something ends (stopping the app, leaving the room): its
                    // confirm button has the destructive colour, backing out a quiet one.
                    tint: modelData[0] === "ConfirmButton" ? "#b3261e" : modelData[0] === "CancelButton" ? "#5f6b66"
                                                                                                     : "#2e7d4f"
                }
            }
        }
    }
}
