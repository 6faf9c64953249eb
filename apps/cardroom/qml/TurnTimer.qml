import QtQuick
import Cardroom

// The turn timer of this device's human: a ring that empties with the fill the core gives it and the
// whole seconds left in the middle, shown while the core shows it.
Item {
    id: turnTimer

    property SceneItem timer
    readonly property ImageItem ring: timer ? timer.child("TimerImage") : null
    readonly property TextItem seconds: timer ? timer.child("TimerText") : null
    readonly property real fill: ring ? ring.fillAmount : 0

    visible: timer !== null && timer.active && ring !== null && ring.active

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            const r = Math.min(width, height) / 2
            const line = r * 0.22
            ctx.reset()
            ctx.lineWidth = line
            ctx.strokeStyle = "#44000000"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r - line / 2, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.strokeStyle = turnTimer.fill > 0.25 ? "#ffd54f" : "#ff5252"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r - line / 2, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * turnTimer.fill)
            ctx.stroke()
        }
        Connections {
            target: turnTimer
            function onFillChanged() { arc.requestPaint() }
        }
    }
    SceneText {
        objectName: "TimerSeconds"
        item: turnTimer.seconds
        anchors.centerIn: parent
        font.pixelSize: turnTimer.height * 0.4
        font.bold: true
        color: "#f5f0e1"
    }
}
