import QtQuick
import Cardroom

// The room's chat: its toggle beside the room's buttons (its icon turns to the unread marker when a message
// comes in while the panel is closed) and the panel it opens, with the messages in arrival order, the newest
// kept in view, and the field to write one, sent by Enter or by the send button. In portrait the panel lies
// across the upper half of the table, in landscape along its right side.
Item {
    id: chat

    required property Item room
    readonly property SceneItem core: room.rum ? room.rum.child("Chat") : null
    readonly property SceneItem panel: core ? core.child("ChatPanel") : null
    readonly property SceneItem messages: core ? core.child("MessagesParent") : null
    readonly property real unit: room.unit
    readonly property bool open: panel !== null && panel.active

    anchors.fill: parent

    SceneToggleIcon {
        objectName: "ChatToggleView"
        item: chat.core ? chat.core.child("ChatToggle") : null
        x: chat.width - width * 2 - chat.unit * 0.5
        y: chat.unit * 0.3
        width: chat.unit * 0.9
        height: width
        color: item && item.isOn ? "#cc2e7d4f" : "#66000000"
    }

    Rectangle {
        id: frame
        objectName: "ChatPanelView"
        visible: chat.open
        x: chat.room.portrait ? chat.unit * 0.3 : chat.width - width - chat.unit * 0.3
        // Below the room's buttons, and in portrait below the seat across as well.
        y: chat.room.portrait ? chat.unit * 2.2 : chat.unit * 1.4
        width: chat.room.portrait ? chat.width - chat.unit * 0.6 : chat.width * 0.42
        height: chat.room.portrait ? chat.height * 0.45 : chat.height - chat.unit * 1.7
        radius: chat.unit * 0.25
        color: "#f5f0e1"
        border.color: "#0b3f25"
        border.width: 2

        // The panel takes the pointer: nothing beneath it is touched through it.
        MouseArea {
            anchors.fill: parent
        }

        ListView {
            id: list
            objectName: "ChatMessages"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: entry.top
            anchors.margins: chat.unit * 0.2
            clip: true
            spacing: chat.unit * 0.08
            model: chat.messages ? chat.messages.childItems : null
            delegate: Item {
                required property TextItem item
                width: list.width
                height: line.implicitHeight
                SceneText {
                    id: line
                    objectName: "ChatMessage"
                    item: parent.item
                    width: parent.width
                    // A long message wraps, at a word or inside one, instead of widening the panel.
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    text: Pictures.withEmojiFont(item ? item.text : "")
                    textFormat: Text.RichText
                    font.pixelSize: chat.unit * 0.34
                    color: "#0b3f25"
                }
            }
            // The newest message stays in view, also when the panel opens on messages that came while it was
            // closed, and once the oldest give way to new ones (the count then stays the same).
            onHeightChanged: Qt.callLater(positionViewAtEnd)
            onVisibleChanged: if (visible) Qt.callLater(positionViewAtEnd)
            Connections {
                target: list.model
                function onRowsInserted() { Qt.callLater(list.positionViewAtEnd) }
            }
        }

        Row {
            id: entry
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: chat.unit * 0.2
            spacing: chat.unit * 0.15
            height: chat.unit * 0.8

            SceneInput {
                id: input
                objectName: "ChatInput"
                readonly property TextItem hint: item ? item.childOfKind(SceneItem.TranslatedLabel) : null
                item: chat.core ? chat.core.child("MessageInputField") : null
                width: parent.width - send.width - parent.spacing
                height: parent.height
                font.pixelSize: chat.unit * 0.34
                onAccepted: send.item.click()
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 6
                    visible: input.item !== null && input.item.text === ""
                    text: input.hint ? input.hint.text : ""
                    color: "#9e9e9e"
                    font.pixelSize: chat.unit * 0.32
                }
            }
            SceneButton {
                id: send
                objectName: "ChatSendButton"
                readonly property TextItem caption: item ? item.childOfKind(SceneItem.TranslatedLabel) : null
                item: chat.core ? chat.core.child("SendButton") : null
                label: caption ? caption.text : ""
                font.pixelSize: chat.unit * 0.32
                height: parent.height
            }
        }
    }
}
