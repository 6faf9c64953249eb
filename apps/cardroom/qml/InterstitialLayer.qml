import QtQuick
import Cardroom

// An interstitial over the whole window: its picture, the countdown and then the close button. The layer
// takes every press, click, drag and wheel turn, so that nothing under it is played while it shows.
Rectangle {
    id: layer

    property SceneItem item
    readonly property real unit: Math.min(width, height) / 10

    objectName: "InterstitialView"
    // Above the cards, which lift themselves over the table while they fly.
    z: 100000
    anchors.fill: parent
    visible: item !== null && item.active
    color: "#0b3a22"

    MouseArea {
        objectName: "InterstitialBlocker"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }
    ScenePicture {
        objectName: "InterstitialCreative"
        anchors.fill: parent
        anchors.margins: layer.unit * 0.2
        item: layer.item ? layer.item.child("Creative") : null
    }
    Rectangle {
        objectName: "InterstitialCountdown"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: layer.unit * 0.3
        width: layer.unit * 0.9
        height: width
        radius: width / 2
        visible: countdown.text !== ""
        color: "#99000000"
        border.color: "#f5f0e1"
        SceneText {
            id: countdown
            anchors.centerIn: parent
            item: layer.item ? layer.item.child("CountdownText") : null
            font.pixelSize: layer.unit * 0.4
            font.bold: true
            color: "#f5f0e1"
        }
    }
    SceneButton {
        objectName: "InterstitialCloseButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: layer.unit * 0.3
        width: layer.unit * 0.9
        height: width
        radius: width / 2
        item: layer.item ? layer.item.child("CloseButton") : null
        visible: item !== null && item.active && item.interactable
        tint: "#99000000"
        label: "\u2715"
        font.pixelSize: layer.unit * 0.45
    }
}
