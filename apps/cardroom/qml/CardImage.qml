import QtQuick
import Cardroom

// A card picture of the catalogue ("card-2-12", "card-back"), drawn from its SVG at the size it is shown,
// so it stays sharp however large the table is.
Image {
    id: card

    property string sprite: "card-back"
    // Each suit in its own colour (the settings' four-colour deck).
    property bool fourColours: false

    source: Pictures.source(sprite, fourColours)
    sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio), Math.ceil(height * Screen.devicePixelRatio))
    fillMode: Image.PreserveAspectFit
    smooth: true
}
