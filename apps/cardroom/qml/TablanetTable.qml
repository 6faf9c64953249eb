import QtQuick
import Cardroom

// Tablanet's table: the deck with its count, the board in the middle, the two team piles with their
// scores (this device's own team's below) and the turn timer beside the own hand.
Item {
    id: table

    property SceneItem game
    property Item room
    readonly property real unit: room ? room.unit : 40
    readonly property size card: room ? room.cardSize : Qt.size(46, 64)
    readonly property bool portrait: room ? room.portrait : false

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
        x: table.portrait ? table.unit * 1.3 : table.width / 2 - table.unit * 6.2
        y: table.portrait ? table.height / 2 - table.unit * 5.2 : table.height / 2 - height / 2 - table.unit * 0.6
    }

    StackPlace {
        objectName: "BoardPlace"
        stack: table.game ? table.game.child("Board") : null
        arrangement: TablePlace.Grid
        cardSize: table.card
        width: table.portrait ? table.width - table.unit * 1.2 : table.unit * 8.4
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
            x: table.width - table.unit * (table.portrait ? 1.6 : 3.6) - width / 2
            y: lower ? table.height - table.unit * (table.portrait ? 4.6 : 3.3) : table.unit * (table.portrait ? 2.6 : 1.6)
        }
    }

    TurnTimer {
        objectName: "TurnTimer"
        timer: table.game ? table.game.child("Timer") : null
        width: table.unit * 1.1
        height: width
        x: table.width / 2 + (room ? room.ownCardSize.width * 2.8 : 200)
        y: table.height - table.unit * (table.portrait ? 3.6 : 2.4)
    }
}
