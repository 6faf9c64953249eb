import QtQuick

// The look of every panel and overlay: the screen dimmed behind a rounded card in the middle. Clicks do not
// reach what lies below.
Item {
    id: frame

    default property alias content: body.data
    property real unit: Math.min(width, height) / 10
    property real panelWidth: unit * 7
    property real panelHeight: body.childrenRect.height + unit * 0.8
    property bool dim: true

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        visible: frame.dim
        color: "#88000000"
    }
    MouseArea {
        anchors.fill: parent
        enabled: frame.dim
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
        Item {
            id: body
            x: frame.unit * 0.4
            y: frame.unit * 0.4
            width: parent.width - frame.unit * 0.8
        }
    }
}
