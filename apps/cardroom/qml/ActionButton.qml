import QtQuick
import Cardroom

// A table's extra-action button (draw, pass, take the penalty, give the round up): the core shows it when
// it applies, decides what a click does and says so with a symbol and a word under it.
SceneButton {
    id: action

    property real unit: 40
    property string fallbackSymbol
    readonly property TextItem symbol: item ? item.child("AltActionSymbol") : null
    readonly property TextItem caption: item ? item.child("AltActionCaption") : null

    width: Math.max(unit * 1.5, captionText.implicitWidth + unit * 0.3)
    height: unit * 1.25
    tint: "#8a5a12"
    label: ""
    // Read out by its word; a button the core shows without one is read by its symbol.
    accessibleName: captionText.text !== "" ? captionText.text : fallbackSymbol

    Text {
        objectName: "AltActionSymbolText"
        text: action.symbol && action.symbol.text !== "" ? action.symbol.text : action.fallbackSymbol
        anchors.horizontalCenter: parent.horizontalCenter
        y: action.height * 0.04
        font.pixelSize: action.unit * 0.55
        font.bold: true
        color: "#ffffff"
    }
    Text {
        id: captionText
        objectName: "AltActionCaptionText"
        text: action.caption ? action.caption.text : ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: action.height * 0.06
        font.pixelSize: Math.max(12, action.unit * 0.24)
        color: "#ffffff"
    }
}
