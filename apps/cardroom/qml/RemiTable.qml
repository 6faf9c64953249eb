import QtQuick
import Cardroom

// Remi's table: the deck and the board side by side in the middle, whose top cards are the two a player
// may take, with the turn timer and the button that takes the deck's top card beside them; the melds laid
// on the table above them, in the order laid; the lay-down and discard buttons and the opening's running
// sum below them; this device's own hand is drawn large enough to read eleven cards.
Item {
    id: table

    property SceneItem game
    property Item room
    readonly property real unit: room ? room.unit : 40
    readonly property size card: room ? room.cardSize : Qt.size(46, 64)
    readonly property bool portrait: room ? room.portrait : false
    // The own hand's look and place on this table (the room screen's seats read them).
    readonly property size ownHandCard: Qt.size(unit * (portrait ? 1.45 : 1.7), unit * (portrait ? 2.03 : 2.38))
    readonly property real ownHandWidth: portrait ? width - unit * 0.6 : Math.min(width * 0.7, unit * 15)
    // In portrait the hand is as wide as the screen: it lies above the own player's box.
    readonly property real ownHandY: portrait ? height - unit * 2.7 - ownHandCard.height / 2
                                              : height - ownHandCard.height * 0.72

    anchors.fill: parent

    StackPlace {
        objectName: "DeckPlace"
        readonly property SceneItem counter: table.game ? table.game.child("DeckCount") : null
        stack: counter ? counter.child("Deck") : null
        caption: counter ? counter.child("CountText") : null
        captionSize: table.unit * 0.35
        cardSize: table.card
        width: table.card.width
        height: table.card.height
        x: table.width / 2 - table.unit * 0.9 - width
        y: table.height / 2 - height / 2 - table.unit * (table.portrait ? 1.2 : 0.9)
    }

    StackPlace {
        objectName: "BoardPlace"
        stack: table.game ? table.game.child("Board") : null
        cardSize: table.card
        width: table.card.width
        height: table.card.height
        x: table.width / 2 + table.unit * 0.9
        y: table.height / 2 - height / 2 - table.unit * (table.portrait ? 1.2 : 0.9)
    }

    // The melds, row by row in the order laid; a card dropped on one is laid off onto it.
    readonly property size meldCard: Qt.size(card.width * 0.62, card.height * 0.62)
    Grid {
        id: melds
        objectName: "MeldsArea"
        columns: table.portrait ? 3 : 5
        spacing: table.unit * 0.15
        anchors.horizontalCenter: parent.horizontalCenter
        y: table.height / 2 - table.unit * (table.portrait ? 6.9 : 3.4)
        Repeater {
            model: 17
            StackPlace {
                required property int index
                objectName: "Meld" + index + "Place"
                stack: table.game ? table.game.child("Meld" + index) : null
                visible: stack !== null && stack.active && count > 0
                arrangement: TablePlace.Row
                overlap: 0.55
                cardSize: table.meldCard
                width: (table.width - table.unit * 0.6) / melds.columns - melds.spacing
                height: table.meldCard.height
            }
        }
    }

    // The melding turn's buttons and, before the first lay-down, the worth of the melds chosen so far.
    Row {
        objectName: "MeldControls"
        spacing: table.unit * 0.3
        anchors.horizontalCenter: parent.horizontalCenter
        y: table.height / 2 + table.card.height / 2 + table.unit * (table.portrait ? -0.9 : -0.6)
        PanelButton {
            owner: table.game
            name: "LayDownButton"
            unit: table.unit
            anchors.horizontalCenter: undefined
        }
        SceneText {
            objectName: "OpeningSum"
            item: table.game ? table.game.child("OpeningSum") : null
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: table.unit * 0.4
            font.bold: true
            color: "#f5f0e1"
        }
        PanelButton {
            owner: table.game
            name: "DiscardButton"
            unit: table.unit
            anchors.horizontalCenter: undefined
        }
    }

    // The timer right of the board, the button left of the deck: the large hand leaves no room beside it.
    OwnControls {
        id: controls
        table: table
        timerAt: Qt.point(table.width / 2 + table.unit * 1.7 + table.card.width,
                          table.height / 2 - timerSize / 2 - table.unit * (table.portrait ? 1.2 : 0.9))
        actionAt: Qt.point(table.width / 2 - table.unit * 1.7 - table.card.width - table.unit * 1.5,
                           table.height / 2 - table.unit * 0.55 - table.unit * (table.portrait ? 1.2 : 0.9))
        timer: table.game ? table.game.child("Timer") : null
        action: table.game ? table.game.child("AltActionButton") : null
        // Take the deck's top card.
        actionLabel: "\u21E9"
    }
}
