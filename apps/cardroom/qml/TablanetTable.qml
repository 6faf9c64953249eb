import QtQuick
import Cardroom

// Tablanet's table: the deck with its count, the board in the middle, the two team piles with their
// scores (this device's own team's below) and the turn timer above the own team's pile.
Item {
    id: table

    property SceneItem game
    property Item room
    readonly property real unit: room ? room.unit : 40
    readonly property size card: room ? room.cardSize : Qt.size(46, 64)
    readonly property bool portrait: room ? room.portrait : false
    // The side seats' boxes take 2.5 units at either edge; what lies beside them keeps clear of them.
    readonly property real sideColumn: unit * 2.7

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
        x: table.portrait ? table.unit * 1.3 : Math.max(table.sideColumn, table.width / 2 - table.unit * 6.2)
        y: table.portrait ? table.height / 2 - table.unit * 5.2 : table.height / 2 - height / 2 - table.unit * 0.6
    }

    StackPlace {
        objectName: "BoardPlace"
        stack: table.game ? table.game.child("Board") : null
        arrangement: TablePlace.Grid
        cardSize: table.card
        width: table.portrait ? table.width - table.sideColumn * 2 : Math.min(table.unit * 8.4, table.width - table.unit * 8)
        height: table.portrait ? table.unit * 5.2 : table.unit * 3.9
        anchors.horizontalCenter: parent.horizontalCenter
        y: table.height / 2 - height / 2 - table.unit * (table.portrait ? 0.4 : 0.6)
        Rectangle {
            anchors.fill: parent
            z: -1
            radius: table.unit * 0.3
            color: "#1a000000"
            border.color: "#33ffffff"
        }
    }

    // The core puts the pile of the team that plays from below at a lower position (y > 0).
    Repeater {
        id: piles
        model: ["Pile0", "Pile1"]
        StackPlace {
            required property string modelData
            readonly property SceneItem pile: table.game ? table.game.child(modelData) : null
            readonly property bool lower: pile !== null && pile.position.y > 0
            objectName: modelData + "Place"
            stack: pile
            caption: pile ? pile.childOfKind(SceneItem.Text) : null
            captionSide: lower ? -1 : 1
            captionSize: table.unit * 0.3
            cardSize: table.card
            width: table.card.width
            height: table.card.height
            x: table.portrait ? table.width - table.unit * 1.6 - width / 2
                              : Math.min(table.width - table.sideColumn - width, table.width / 2 + table.unit * 6.2 - width)
            y: lower ? table.height - table.unit * (table.portrait ? 4.6 : 3.3) : table.unit * (table.portrait ? 2.6 : 1.6)
        }
    }

    // Above the own team's pile, clear of the hand and the pile.
    TurnTimer {
        objectName: "TurnTimer"
        // The pile's caption stands above it.
        readonly property Item lowerPile: piles.count < 2 ? null : piles.itemAt(0).lower ? piles.itemAt(0) : piles.itemAt(1)
        timer: table.game ? table.game.child("Timer") : null
        width: table.unit * 1.1
        height: width
        x: lowerPile ? lowerPile.x : 0
        y: lowerPile ? lowerPile.y - height - table.unit * 0.75 : 0
    }
}
