import QtQuick
import Cardroom

// Remi's table: the melds laid on the table fill the band under the top seat, row by row in the order laid,
// their cards as large as the rows they need allow; under them the deck and the board side by side, whose
// top cards are the two a player may take, with the button that takes the deck's top card and the turn
// timer beside them; this device's own hand is drawn large enough to read eleven cards, clear of the own
// player's box. The lay-down and discard buttons and the opening's running sum lie under the deck and the
// board in portrait, and beside the hand's right end in landscape, where the band has no room for them.
Item {
    id: table

    property SceneItem game
    property Item room
    readonly property real unit: room ? room.unit : 40
    readonly property size card: room ? room.cardSize : Qt.size(46, 64)
    readonly property bool portrait: room ? room.portrait : false
    // The own hand's look and place on this table (the room screen's seats read them). Its outer cards are
    // turned and drop on the fan's arc: the width and height leave them room inside the window.
    readonly property size ownHandCard: Qt.size(unit * (portrait ? 1.45 : 1.55), unit * (portrait ? 2.03 : 2.17))
    readonly property real ownHandWidth: portrait ? width - unit : Math.min(width * 0.65, unit * 11.5)
    readonly property real ownHandY: portrait ? height - unit * 3.3 - ownHandCard.height / 2 : height - unit * 2.2

    // The deck and the board: in the middle in portrait, just above the hand in landscape.
    readonly property real pileY: portrait ? height / 2 + unit * 0.4
                                           : ownHandY - ownHandCard.height / 2 - unit * 0.15 - card.height
    readonly property real pileCentreY: pileY + card.height / 2

    StackPlace {
        objectName: "DeckPlace"
        readonly property SceneItem counter: table.game ? table.game.child("DeckCount") : null
        stack: counter ? counter.child("Deck") : null
        caption: counter ? counter.child("CountText") : null
        captionSide: -1
        captionSize: table.unit * 0.35
        cardSize: table.card
        width: table.card.width
        height: table.card.height
        x: table.width / 2 - table.unit * 0.9 - width
        y: table.pileY
    }

    StackPlace {
        objectName: "BoardPlace"
        stack: table.game ? table.game.child("Board") : null
        cardSize: table.card
        width: table.card.width
        height: table.card.height
        x: table.width / 2 + table.unit * 0.9
        y: table.pileY
    }

    // The melds' band: below the top seat's box and hand, above the deck's count; in landscape between the
    // side seats.
    readonly property int meldColumns: portrait ? 3 : 6
    readonly property real meldGap: unit * 0.15
    readonly property real meldLeft: portrait ? unit * 0.3 : unit * 2.7
    readonly property real meldTop: unit * (portrait ? 2.15 : 2.05)
    readonly property real meldBottom: pileY - unit * 0.6
    readonly property int meldsLaid: {
        let laid = 0
        for (let i = 0; i < meldPlaces.count; ++i) {
            const place = meldPlaces.itemAt(i)
            if (place && place.visible)
                ++laid
        }
        return laid
    }
    readonly property int meldRows: Math.max(1, Math.ceil(meldsLaid / meldColumns))
    readonly property real meldCardHeight: Math.min(card.height * 0.85,
                                                    (meldBottom - meldTop - (meldRows - 1) * meldGap) / meldRows)
    readonly property size meldCard: Qt.size(meldCardHeight * card.width / card.height, meldCardHeight)

    // The melds, row by row in the order laid; a card dropped on one is laid off onto it.
    Grid {
        id: melds
        objectName: "MeldsArea"
        columns: table.meldColumns
        spacing: table.meldGap
        x: table.meldLeft
        y: table.meldTop
        Repeater {
            id: meldPlaces
            model: 17
            StackPlace {
                required property int index
                objectName: "Meld" + index + "Place"
                stack: table.game ? table.game.child("Meld" + index) : null
                visible: stack !== null && stack.active && count > 0
                arrangement: TablePlace.Row
                overlap: 0.45
                cardSize: table.meldCard
                width: (table.width - 2 * table.meldLeft) / table.meldColumns - melds.spacing
                height: table.meldCard.height
            }
        }
    }

    // The melding turn's buttons and, before the first lay-down, the worth of the melds chosen so far.
    Grid {
        objectName: "MeldControls"
        columns: table.portrait ? 3 : 1
        spacing: table.unit * (table.portrait ? 0.3 : 0.1)
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter
        x: table.portrait ? (table.width - width) / 2 : table.width - width - table.unit * 0.35
        y: table.portrait ? table.pileY + table.card.height + table.unit * 0.3 : table.height - height - table.unit * 0.3
        PanelButton {
            owner: table.game
            name: "LayDownButton"
            unit: table.unit * 0.95
            anchors.horizontalCenter: undefined
        }
        SceneText {
            objectName: "OpeningSum"
            item: table.game ? table.game.child("OpeningSum") : null
            font.pixelSize: table.unit * 0.4
            font.bold: true
            color: "#f5f0e1"
        }
        PanelButton {
            owner: table.game
            name: "DiscardButton"
            unit: table.unit * 0.95
            anchors.horizontalCenter: undefined
        }
    }

    // The large hand leaves no room beside it for the timer and the button that takes the deck's top card.
    // In landscape the timer lies right of the board and the button left of the deck; in portrait, where the
    // side seats of four sit level with the piles, the timer lies between the deck and the board and the
    // button under the deck, in the place of the melding buttons, which are not shown while a card is taken.
    OwnControls {
        id: controls
        table: table
        timerAt: table.portrait ? Qt.point(table.width / 2 - timerSize / 2, table.pileCentreY - timerSize / 2)
                                : Qt.point(table.width / 2 + table.unit * 1.7 + table.card.width,
                                           table.pileCentreY - timerSize / 2)
        actionAt: table.portrait ? Qt.point(table.width / 2 - table.unit * 0.9 - table.card.width / 2 - table.unit * 0.75,
                                            table.pileY + table.card.height + table.unit * 0.3)
                                 : Qt.point(table.width / 2 - table.unit * 1.7 - table.card.width - table.unit * 1.5,
                                            table.pileCentreY - table.unit * 0.55)
        timer: table.game ? table.game.child("Timer") : null
        action: table.game ? table.game.child("AltActionButton") : null
        // Take the deck's top card.
        actionLabel: "\u21E9"
    }
}
