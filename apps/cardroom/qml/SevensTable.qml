import QtQuick
import Cardroom

// Sevens' table: the deck with its count, the round on the board in the order it was played, the two team
// piles with their "+{0}" captions (this device's own team's below), and by the own hand the turn timer
// and the button that gives a round up.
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
        x: table.portrait ? table.width / 2 - table.unit * 2.2 - width / 2
                          : Math.max(table.unit * 2.7, table.width / 2 - table.unit * 5.6)
        y: table.portrait ? table.height / 2 - table.unit * 4.4 : table.height / 2 - height / 2 - table.unit * 0.6
    }

    // The round: the leader's card first, left to right.
    StackPlace {
        objectName: "BoardPlace"
        stack: table.game ? table.game.child("Board") : null
        arrangement: TablePlace.Row
        overlap: 0.35
        cardSize: table.card
        // Upright, the side seats' boxes stand beside it.
        width: table.portrait ? table.width - table.unit * 5.4 : table.unit * 6.4
        height: table.card.height + table.unit * 0.4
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

    // The core puts the pile of this device's own team at the lower position (y > 0).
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
            captionSize: table.unit * 0.4
            cardSize: table.card
            width: table.card.width
            height: table.card.height
            x: table.portrait ? table.width / 2 + table.unit * 2.2 - width / 2 : table.width - table.unit * 3.6 - width / 2
            y: table.portrait ? (lower ? table.height / 2 + table.unit * 1.6 : table.height / 2 - table.unit * 4.4)
                              : (lower ? table.height - table.unit * 3.3 : table.unit * 1.6)
        }
    }

    // Above the own hand, right of its middle: the own team's pile takes the place beside the hand.
    OwnControls {
        table: table
        timerAt: table.portrait ? Qt.point(table.width - unit * 1.5, table.height - ownCard.height * 1.25 - unit * 1.2)
                                : Qt.point(table.width / 2 + unit * 2.5, table.height - ownCard.height * 1.25 - unit * 1.25)
        actionAt: table.portrait ? Qt.point(timerAt.x - unit * 1.8, timerAt.y)
                                 : Qt.point(table.width / 2 + unit * 0.7, timerAt.y)
        timer: table.game ? table.game.child("Timer") : null
        action: table.game ? table.game.child("AltActionButton") : null
    }
}
