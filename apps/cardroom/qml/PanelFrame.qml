import QtQuick
import Cardroom

// The look of every panel and overlay: the screen dimmed behind a rounded card in the middle. Clicks do not
// reach what lies below, and neither do keys: a shown panel takes the keyboard, its first field the cursor.
// A click on the dimmed screen around the card acts on `outsideButton` (the panel's close or cancel), where
// the panel has one that is safe to press.
Item {
    id: frame

    default property alias content: body.data
    property real unit: Math.min(width, height) / 10
    property real panelWidth: unit * 7
    property real panelHeight: body.childrenRect.height + unit * 0.8
    property bool dim: true
    property SceneItem outsideButton: null

    // The first shown text field under an item, in the order the panel lays them out.
    function firstField(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (child.takeFocus !== undefined)
                return child
            const inner = firstField(child)
            if (inner)
                return inner
        }
        return null
    }
    function takeKeyboard() {
        const field = firstField(body)
        if (field)
            field.takeFocus()
        else
            frame.forceActiveFocus()
    }

    anchors.fill: parent
    // A shown panel keeps the keys from the screen beneath, text fields included.
    onVisibleChanged: if (visible) Qt.callLater(takeKeyboard)
    Component.onCompleted: if (visible) Qt.callLater(takeKeyboard)

    Rectangle {
        anchors.fill: parent
        visible: frame.dim
        color: "#88000000"
    }
    MouseArea {
        objectName: frame.objectName !== "" ? frame.objectName + "-Outside" : ""
        anchors.fill: parent
        enabled: frame.dim
        onClicked: if (frame.outsideButton) frame.outsideButton.click()
    }
    Rectangle {
        id: panel
        width: frame.panelWidth
        height: frame.panelHeight
        anchors.centerIn: parent
        radius: frame.unit * 0.3
        color: "#f5f0e1"
        border.color: "#0b3f25"
        border.width: 2
        // A click on the card itself is no click outside.
        MouseArea {
            anchors.fill: parent
        }
        Item {
            id: body
            x: frame.unit * 0.4
            y: frame.unit * 0.4
            width: parent.width - frame.unit * 0.8
        }
    }
}
