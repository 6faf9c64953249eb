import QtQuick
import Cardroom

// The place of a card stack of a table, with the stack's caption (a count, a team's score ...) beside it.
// The core's cards are drawn into it; the arrangement says how they lie.
TablePlace {
    id: place

    property SceneItem stack
    property TextItem caption
    // Where the caption sits: above (-1) or below (1) the stack.
    property int captionSide: 1
    property real captionSize: 14

    target: stack
    visible: stack !== null && stack.active
    arrangement: TablePlace.Pile

    SceneText {
        item: place.caption
        anchors.horizontalCenter: parent.horizontalCenter
        y: place.captionSide > 0 ? place.height + 2 : -height - 2
        font.pixelSize: place.captionSize
        font.bold: true
        color: "#f5f0e1"
        style: Text.Outline
        styleColor: "#0b3f25"
    }
}
