import QtQuick
import Cardroom

// A one-line text entry of the core's scene. Every edit goes to the core, which may cut it; the field
// shows the core's text. A press anywhere on the field, its margin too, puts the cursor into it, and the
// core learns where the cursor is (an emptied name is left alone while it is typed).
Rectangle {
    id: field

    property InputFieldItem item
    property alias font: input.font
    // Enter or Return in the field (leaving the field is not one).
    signal accepted()

    // Puts the cursor at the end of this field.
    function takeFocus() {
        input.forceActiveFocus()
        input.cursorPosition = input.text.length
    }

    visible: item !== null && item.active
    implicitWidth: 160
    implicitHeight: input.implicitHeight + 12
    radius: 4
    color: "#ffffff"
    border.color: input.activeFocus ? "#2e7d4f" : "#9e9e9e"

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: field.takeFocus()
    }
    TextInput {
        id: input
        anchors.fill: parent
        anchors.margins: 6
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        text: field.item ? field.item.text : ""
        onActiveFocusChanged: if (activeFocus && field.item) field.item.focus()
        onTextEdited: if (field.item) field.item.setText(text)
        onEditingFinished: if (field.item) field.item.endEdit()
        onAccepted: field.accepted()
    }
    Connections {
        target: field.item
        function onFocusedChanged() {
            if (field.item.focused && field.visible && !input.activeFocus)
                field.takeFocus()
        }
    }
}
