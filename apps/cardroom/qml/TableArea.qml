import QtQuick
import Cardroom

// The table of one game, drawn by its layout file while the core shows the game's table area. The layout
// gets the game's controller (`game`) and the room screen (`room`: sizes and orientation).
Loader {
    id: tableArea

    required property SceneItem area
    required property Item room
    required property string layout

    anchors.fill: parent
    active: tableArea.area !== null && tableArea.area.active
    source: tableArea.layout
    onLoaded: {
        item.game = Qt.binding(() => tableArea.area && Scene.revision >= 0 ? tableArea.area.childOfKind(SceneItem.Game) : null)
        item.room = tableArea.room
    }
}
