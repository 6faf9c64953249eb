import QtQuick
import Cardroom

// What sits by this device's own hand on every table that has them: the turn timer and the table's
// extra-action button, right of the hand (in portrait above it, at the right edge). A table may put them
// elsewhere (`timerAt`, `actionAt`: their top-left corners).
Item {
    id: controls

    required property Item table
    property SceneItem timer
    property ButtonItem action
    // The button's symbol where the core gives none.
    property string actionLabel

    readonly property Item room: table.room
    readonly property real unit: room ? room.unit : 40
    readonly property size ownCard: room ? room.ownCardSize : Qt.size(64, 90)
    readonly property bool portrait: room ? room.portrait : false
    readonly property real timerSize: unit * 1.1
    property point timerAt: portrait
        ? Qt.point(table.width - unit * 1.5, table.height - ownCard.height * 1.25 - unit * 1.2)
        : Qt.point(table.width / 2 + ownCard.width * 2.8, table.height - unit * 2.4)
    property point actionAt: portrait
        ? Qt.point(timerAt.x - actionButton.width - unit * 0.3, timerAt.y + (timerSize - actionButton.height) / 2)
        : Qt.point(timerAt.x + unit * 1.35, timerAt.y + (timerSize - actionButton.height) / 2)

    anchors.fill: parent

    TurnTimer {
        objectName: "TurnTimer"
        timer: controls.timer
        width: controls.timerSize
        height: width
        x: controls.timerAt.x
        y: controls.timerAt.y
    }
    ActionButton {
        id: actionButton
        objectName: "AltActionButton"
        item: controls.action
        unit: controls.unit
        fallbackSymbol: controls.actionLabel
        x: controls.actionAt.x
        y: controls.actionAt.y
    }
}
