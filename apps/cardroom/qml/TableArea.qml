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
    SceneLookup {
        id: gameLookup
        from: tableArea.area
        kind: SceneItem.Game
    }

    onLoaded: {
        item.game = Qt.binding(() => gameLookup.item)
        item.room = tableArea.room
    }
}
