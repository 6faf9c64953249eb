import QtQuick
import Cardroom

// A one-line text entry of the core's scene. Every edit goes to the core, which may cut it; the field
// shows the core's text.
Rectangle {
    id: field

    property InputFieldItem item
    property alias font: input.font
    // Enter or Return in the field (leaving the field is not one).
    signal accepted()

    visible: item !== null && item.active
    implicitWidth: 160
    implicitHeight: input.implicitHeight + 12
    radius: 4
    color: "#ffffff"
    border.color: input.activeFocus ? "#2e7d4f" : "#9e9e9e"

    TextInput {
        id: input
        anchors.fill: parent
        anchors.margins: 6
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        text: field.item ? field.item.text : ""
        onTextEdited: if (field.item) field.item.setText(text)
        onEditingFinished: if (field.item) field.item.endEdit()
        onAccepted: field.accepted()
    }
}
