import QtQuick
import Cardroom

// A refused move said for a moment just above this device's own hand. It covers nothing that can be
// touched and closes by itself; the turn's time runs on meanwhile.
Rectangle {
    id: notice

    property TextItem text
    property real unit: 40

    objectName: "MoveNotice"
    visible: text !== null && text.active
    width: label.implicitWidth + unit * 0.8
    height: label.implicitHeight + unit * 0.3
    radius: height / 2
    color: "#e6b3261e"

    SceneText {
        id: label
        anchors.centerIn: parent
        item: notice.text
        font.pixelSize: notice.unit * 0.34
        font.bold: true
        color: "#ffffff"
    }
}
