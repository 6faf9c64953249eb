import QtQuick
import Cardroom

// The room screen: the table of the room's game, the seats around it with this device's own seat at the
// bottom, and the room's buttons. What it shows is the core's room screen object "Rum"; every game's table
// is one layout file shown while its table area is active.
Item {
    id: roomScreen

    required property SceneItem rum
    required property TablePlace canvas
    property bool portrait: height > width
    readonly property real unit: Math.min(width, height) / 10
    // The size of a card on the table, and of one in this device's own hand; the settings' large cards are
    // a third larger.
    readonly property real cardScale: largeCards.item !== null && largeCards.item.isOn ? 1.3 : 1
    readonly property size cardSize: Qt.size(unit * 1.15 * cardScale, unit * 1.61 * cardScale)
    readonly property size ownCardSize: Qt.size(unit * (portrait ? 1.5 : 1.6) * cardScale,
                                                unit * (portrait ? 2.1 : 2.24) * cardScale)
    readonly property size otherCardSize: Qt.size(unit * 0.75, unit * 1.05)

    SceneLookup {
        id: largeCards
        name: "LargeCardsToggle"
    }

    objectName: "RoomScreen"
    visible: rum !== null && rum.active

    Rectangle {
        anchors.fill: parent
        anchors.margins: roomScreen.unit * 0.15
        radius: roomScreen.unit * 0.6
        color: "#12603a"
        border.color: "#0b3f25"
        border.width: roomScreen.unit * 0.12
    }

    // The layout of the table shown now, or null.
    readonly property Item table: {
        for (let i = 0; i < tableAreas.count; ++i) {
            const area = tableAreas.itemAt(i)
            if (area && area.item)
                return area.item
        }
        return null
    }

    // One table area per game of the catalogue; the model's `layout` fills the area's own.
    Repeater {
        id: tableAreas
        model: GameCatalogue
        TableArea {
            required property string name
            required property string tableName
            objectName: name + "Area"
            area: roomScreen.rum ? roomScreen.rum.child(tableName) : null
            room: roomScreen
        }
    }

    // The seats: "Seat0" is this device's own seat at the bottom, "Seat1" to its left, "Seat2" across and
    // "Seat3" to its right.
    Repeater {
        model: 4
        SeatView {
            required property int index
            anchor: roomScreen.rum ? roomScreen.rum.child("Seat" + index) : null
            relativeSeat: index
            room: roomScreen
        }
    }

    // The room's buttons along the top.
    SceneButton {
        objectName: "RoomExitButton"
        item: roomScreen.rum ? roomScreen.rum.child("ExitButton") : null
        x: roomScreen.unit * 0.3
        y: roomScreen.unit * 0.3
        width: roomScreen.unit * 0.9
        height: width
        label: "\u2715"
        font.pixelSize: roomScreen.unit * 0.45
        accessibleName: leaveLabel.item ? leaveLabel.item.text : ""
        tint: "#7a2e2e"
        SceneLookup {
            id: leaveLabel
            from: roomScreen.rum ? roomScreen.rum.child("ExitButton") : null
            name: "LeaveLabel"
        }
    }
    SceneToggleIcon {
        objectName: "RoomSoundToggle"
        item: roomScreen.rum ? roomScreen.rum.child("SoundToggle") : null
        Accessible.role: Accessible.CheckBox
        Accessible.name: soundLabel.item ? soundLabel.item.text : ""
        SceneLookup {
            id: soundLabel
            from: roomScreen.rum ? roomScreen.rum.child("SoundToggle") : null
            name: "SoundLabel"
        }
        x: roomScreen.width - width - roomScreen.unit * 0.3
        y: roomScreen.unit * 0.3
        width: roomScreen.unit * 0.9
        height: width
    }
    // A private room's name where it covers no seat: lying, under the exit button left of the seat across;
    // upright, under the seat across.
    SceneText {
        objectName: "RoomName"
        item: roomScreen.rum ? roomScreen.rum.child("RoomText") : null
        x: roomScreen.portrait ? roomScreen.unit * 2.5 : roomScreen.unit * 0.3
        y: roomScreen.unit * (roomScreen.portrait ? 2.15 : 1.35)
        width: roomScreen.portrait ? roomScreen.width - roomScreen.unit * 5 : roomScreen.width / 2 - roomScreen.unit * 3.25
        horizontalAlignment: roomScreen.portrait ? Text.AlignHCenter : Text.AlignLeft
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: roomScreen.unit * 0.3
        color: "#f5f0e1"
    }
    // The game's brief word on a refused move, above the own hand, and its result at the end of a game.
    readonly property SceneItem game: table && table.game ? table.game : null
    MoveNoticeView {
        text: roomScreen.game ? roomScreen.game.child("MoveNotice") : null
        unit: roomScreen.unit
        anchors.horizontalCenter: parent.horizontalCenter
        y: roomScreen.height - roomScreen.ownCardSize.height * 1.3 - height
    }
    ResultView {
        panel: roomScreen.game ? roomScreen.game.child("ResultPanel") : null
        unit: roomScreen.unit
        portrait: roomScreen.portrait
        anchors.horizontalCenter: parent.horizontalCenter
        // Below the seat across the table.
        y: roomScreen.portrait ? roomScreen.height * 0.2 : roomScreen.unit * 2.3
    }
    GameLogView {
        log: roomScreen.rum ? roomScreen.rum.child("GameLog") : null
        unit: roomScreen.unit
    }
    // While the connection is lost the table stays as it was, under this notice.
    Rectangle {
        objectName: "ConnectionNotice"
        visible: connectionText.item !== null && connectionText.item.active
        anchors.centerIn: parent
        width: connectionText.implicitWidth + roomScreen.unit * 0.8
        height: connectionText.implicitHeight + roomScreen.unit * 0.5
        radius: roomScreen.unit * 0.2
        color: "#d9000000"
        z: 5
        SceneText {
            id: connectionText
            objectName: "ConnectionText"
            item: roomScreen.rum ? roomScreen.rum.child("ConnectionText") : null
            anchors.centerIn: parent
            font.pixelSize: roomScreen.unit * 0.4
            color: "#ffd166"
        }
    }
    SceneLookup {
        id: addBotLabel
        from: addBotButton.button
        name: "AddBotLabel"
    }
    SceneButton {
        id: addBotButton
        objectName: "AddBotButton"
        readonly property SceneItem button: roomScreen.rum ? roomScreen.rum.child("AddBotButton") : null
        item: button
        label: addBotLabel.item ? addBotLabel.item.text : ""
        font.pixelSize: roomScreen.unit * 0.4
        anchors.centerIn: parent
    }
}
