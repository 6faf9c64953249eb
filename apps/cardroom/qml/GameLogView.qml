import QtQuick
import QtQuick.Controls
import Cardroom

// The room's last move, in a small line just above the own hand, and its game log: a button beside the sound
// switch opens a scrollable panel of every move told so far. The core tells the moves; this only draws them.
Item {
    id: view

    required property SceneItem log
    required property real unit
    readonly property SceneItem panel: log ? log.child("GameLogPanel") : null

    anchors.fill: parent
    visible: log !== null && log.active

    Rectangle {
        objectName: "LastMoveBox"
        visible: lastMove.visible && lastMove.text !== ""
        anchors.centerIn: lastMove
        width: lastMove.paintedWidth + view.unit * 0.5
        height: lastMove.paintedHeight + view.unit * 0.2
        radius: height / 2
        color: "#cc0b2a1a"
    }
    SceneText {
        id: lastMove
        objectName: "LastMove"
        item: view.log ? view.log.child("LastMoveText") : null
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Above the own hand, and in portrait above the action button beside it as well.
        anchors.bottomMargin: view.unit * (view.height > view.width ? 4.1 : 2.75)
        width: Math.min(implicitWidth, parent.width - view.unit * 3)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.pixelSize: Math.max(14, view.unit * 0.3)
        color: "#f5f0e1"
    }

    SceneButton {
        objectName: "GameLogButton"
        item: view.log ? view.log.child("GameLogButton") : null
        x: parent.width - width - view.unit * 1.4
        y: view.unit * 0.3
        width: view.unit * 0.9
        height: width
        label: "\u2630"
        accessibleName: caption.item ? caption.item.text : ""
        SceneLookup {
            id: caption
            from: view.log ? view.log.child("GameLogButton") : null
            name: "GameLogCaption"
        }
        font.pixelSize: view.unit * 0.45
        tint: "#2e5d7d"
    }

    Rectangle {
        objectName: "GameLogPanel"
        visible: view.panel !== null && view.panel.active
        x: parent.width - width - view.unit * 0.3
        y: view.unit * 1.35
        width: Math.min(parent.width - view.unit * 0.6, Math.max(view.unit * 6, parent.width * 0.42))
        height: Math.min(parent.height * 0.55, view.unit * 6)
        radius: view.unit * 0.2
        color: "#ee0b2a1a"
        border.color: "#f5f0e1"
        border.width: 1
        z: 20

        Flickable {
            id: scroller
            objectName: "GameLogScroller"
            anchors.fill: parent
            anchors.margins: view.unit * 0.2
            clip: true
            contentWidth: width
            contentHeight: logText.paintedHeight
            ScrollBar.vertical: ScrollBar {}
            // The latest move stays in sight as lines come in.
            onContentHeightChanged: contentY = Math.max(0, contentHeight - height)

            SceneText {
                id: logText
                objectName: "GameLogText"
                item: view.panel ? view.panel.child("GameLogText") : null
                width: scroller.width
                wrapMode: Text.Wrap
                font.pixelSize: Math.max(14, view.unit * 0.28)
                lineHeight: 1.15
                color: "#f5f0e1"
            }
        }
    }
}
