import QtQuick
import Cardroom

// The table of the two shedding games, Crazy Eights and Mau-Mau, whose controllers show the same things:
// the stock with its count, the board heap as thrown, the picture of the named suit beside it, and by this
// device's own hand the turn timer and the extra-action button (draw, pass, take the penalty).
Item {
    id: table

    property SceneItem game
    property Item room
    readonly property real unit: room ? room.unit : 40
    readonly property size card: room ? room.cardSize : Qt.size(46, 64)
    readonly property size ownCard: room ? room.ownCardSize : Qt.size(64, 90)
    readonly property bool portrait: room ? room.portrait : false
    // The middle of the board heap.
    readonly property point centre: Qt.point(width / 2 + unit * (portrait ? 0 : 0.4),
                                             height / 2 - unit * (portrait ? 0.4 : 0.5))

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
        x: table.portrait ? table.width / 2 - table.unit * 1.6 - width / 2 : table.centre.x - table.unit * 3.4 - width / 2
        y: table.portrait ? table.centre.y - table.unit * 3.9 - height / 2 : table.centre.y - height / 2
    }

    MessyPlace {
        objectName: "BoardPlace"
        stack: table.game ? table.game.child("Board") : null
        cardSize: table.card
        width: table.unit * 3
        height: table.unit * 3
        x: table.centre.x - width / 2
        y: table.centre.y - height / 2
    }

    // The suit the last wild card named.
    Rectangle {
        objectName: "SuitImagePlace"
        readonly property ImageItem suit: table.game ? table.game.child("SuitImage") : null
        visible: suit !== null && suit.active
        width: table.unit * 1.2
        height: width
        radius: width / 2
        color: "#55000000"
        border.color: "#f5f0e1"
        border.width: 2
        x: table.portrait ? table.width / 2 + table.unit * 1.6 - width / 2 : table.centre.x + table.unit * 2.8 - width / 2
        y: table.portrait ? table.centre.y - table.unit * 3.9 - height / 2 : table.centre.y - height / 2
        ScenePicture {
            objectName: "SuitImage"
            item: parent.suit
            anchors.fill: parent
            anchors.margins: parent.width * 0.18
        }
    }

    OwnControls {
        table: table
        timer: table.game ? table.game.child("Timer") : null
        action: table.game ? table.game.child("AltActionButton") : null
    }
}
