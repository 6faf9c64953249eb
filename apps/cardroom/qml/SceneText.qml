import QtQuick
import Cardroom

// A label of the core's scene: its text and colour, shown while it is active.
Text {
    property TextItem item

    visible: item !== null && item.active
    text: item ? item.text : ""
    color: item ? item.color : "white"
}
