import QtQuick
import Cardroom

// A table's extra-action button (draw, pass, take the deck's card, give the round up): the core shows it
// when it applies and decides what a click does. The table gives its symbol.
SceneButton {
    id: action

    property real unit: 40

    width: unit * 1.5
    height: unit * 1.1
    font.pixelSize: unit * 0.55
    tint: "#8a5a12"
}
