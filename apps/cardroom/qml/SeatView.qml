import QtQuick
import Cardroom

// One seat anchor of the room screen and the seat in it, if any: the player's box (avatar, flag, name,
// points, the frame in the turn or winner colour, the offline marker and the master's replace-with-bot
// button) and the player's hand, fanned large for this device's own seat, small and turned towards the
// table for the others.
Item {
    id: seat

    required property SceneItem anchor
    required property int relativeSeat
    required property Item room

    readonly property real unit: room.unit
    readonly property bool own: relativeSeat === 0
    // A table may draw the own hand its own way (`ownHandCard`, `ownHandWidth`, `ownHandY` of its layout).
    readonly property Item table: room.table
    readonly property size handCard: !own ? room.otherCardSize
                                          : table && table.ownHandCard !== undefined ? table.ownHandCard : room.ownCardSize
    readonly property real handWidth: !own ? handCard.width * 3.2
                                           : table && table.ownHandWidth !== undefined
                                             ? table.ownHandWidth
                                             // Upright, the own seat's box stands beside the hand.
                                             : Math.min(room.width * 0.62, handCard.width * 5, room.width - unit * 5.4)
    // Where the hand lies and which way its cards face: up from the bottom, right from the left ...
    readonly property real handTurn: [0, 90, 180, -90][relativeSeat]
    readonly property point handCentre: {
        const w = room.width, h = room.height, u = unit
        switch (relativeSeat) {
        case 0: return Qt.point(w / 2, own && table && table.ownHandY !== undefined ? table.ownHandY
                                                                           : h - seat.handCard.height * 0.72)
        case 1: return Qt.point(u * 1.95, h / 2 + u * 0.9)
        case 2: return Qt.point(w / 2 + u * 2.4, u * 1.1)
        default: return Qt.point(w - u * 1.95, h / 2 + u * 0.9)
        }
    }
    readonly property point boxCentre: {
        const w = room.width, h = room.height, u = unit
        switch (relativeSeat) {
        case 0: return Qt.point(u * 1.3, h - u * 1.3)
        // The side boxes keep inside the window's edge (their width is 2.3 units).
        case 1: return Qt.point(u * 1.3, h / 2 - u * 1.4)
        case 2: return Qt.point(w / 2 - u * 1.6, u * 1.05)
        default: return Qt.point(w - u * 1.3, h / 2 - u * 1.4)
        }
    }

    anchors.fill: parent
    objectName: "Seat" + relativeSeat + "View"

    Repeater {
        model: seat.anchor ? seat.anchor.childItems : null
        Item {
            id: taken

            required property SceneItem item
            readonly property SceneItem player: item.kind === SceneItem.Player ? item : null
            // Looked up again whenever objects join the scene (the hand is made when the game starts).
            readonly property SceneItem hand: handLookup.item
            readonly property SceneItem frame: player ? player.child("StateImage") : null

            anchors.fill: parent
            visible: player !== null && player.active

            SceneLookup {
                id: handLookup
                from: taken.player
                kind: SceneItem.CardStack
            }

            TablePlace {
                objectName: "HandPlace" + seat.relativeSeat
                target: taken.hand
                visible: taken.hand !== null && taken.hand.active
                arrangement: TablePlace.Fan
                cardSize: seat.handCard
                fanAngle: seat.own ? 4 : 5
                overlap: seat.own ? 0.45 : 0.7
                width: seat.handWidth
                height: seat.handCard.height
                x: seat.handCentre.x - width / 2
                y: seat.handCentre.y - height / 2
                rotation: seat.handTurn
            }

            Rectangle {
                objectName: "PlayerBox" + seat.relativeSeat
                width: seat.unit * 2.3
                height: seat.unit * 1.9
                x: seat.boxCentre.x - width / 2
                y: seat.boxCentre.y - height / 2
                radius: seat.unit * 0.2
                color: "#cc0b2a1a"
                border.width: Math.max(2, seat.unit * 0.1)
                border.color: taken.frame ? taken.frame.color : "transparent"
                Accessible.role: Accessible.StaticText
                Accessible.name: (nameLookup.item ? nameLookup.item.text : "") + (mark.text !== "" ? " " + mark.text : "")

                SceneLookup {
                    id: nameLookup
                    from: taken.player
                    name: "NameText"
                }
                // The turn's and the winner's mark: a shape beside the frame's colour.
                Rectangle {
                    objectName: "StateMark" + seat.relativeSeat
                    visible: mark.text !== ""
                    width: seat.unit * 0.62
                    height: width
                    radius: width / 2
                    x: -width * 0.15
                    y: -height * 0.3
                    z: 5
                    color: "#f5f0e1"
                    border.color: parent.border.color
                    border.width: Math.max(2, seat.unit * 0.06)
                    SceneText {
                        id: mark
                        item: taken.frame ? taken.frame.child("StateMarkText") : null
                        anchors.centerIn: parent
                        font.pixelSize: parent.height * 0.6
                        color: "#0b3f25"
                    }
                }

                ScenePicture {
                    item: taken.player ? taken.player.child("AvatarImage") : null
                    width: seat.unit * 1.05
                    height: width
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: seat.unit * 0.1
                }
                ScenePicture {
                    item: taken.player ? taken.player.child("CountryImage") : null
                    width: seat.unit * 0.55
                    height: width
                    x: parent.width - width - seat.unit * 0.05
                    y: seat.unit * 0.05
                }
                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: seat.unit * 0.05
                    SceneText {
                        objectName: "PlayerName" + seat.relativeSeat
                        item: taken.player ? taken.player.child("NameText") : null
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: seat.unit * 2.2
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        font.pixelSize: seat.unit * 0.3
                        font.bold: true
                    }
                    SceneText {
                        objectName: "PlayerPoints" + seat.relativeSeat
                        item: taken.player ? taken.player.child("ScoreText") : null
                        anchors.horizontalCenter: parent.horizontalCenter
                        font.pixelSize: seat.unit * 0.26
                    }
                }
                // The seat's human is away.
                Rectangle {
                    objectName: "OfflineMarker" + seat.relativeSeat
                    readonly property SceneItem item: taken.player ? taken.player.child("OfflineImage") : null
                    anchors.fill: parent
                    radius: parent.radius
                    visible: item !== null && item.active
                    color: "#99000000"
                    Text {
                        anchors.centerIn: parent
                        text: "\u26A0"
                        color: "#ffd54f"
                        font.pixelSize: seat.unit * 0.8
                    }
                }
                // Another human's seat takes gifts; the own seat and bots show theirs but take none.
                SceneButton {
                    objectName: "GiftButton" + seat.relativeSeat
                    item: taken.player ? taken.player.child("GiftButton") : null
                    visible: item !== null && item.active && item.interactable
                    x: seat.unit * 0.05
                    y: seat.unit * 0.05
                    width: seat.unit * 0.55
                    height: width
                    label: "\uD83C\uDF81"
                    font.family: Pictures.emojiFamily
                    font.pixelSize: seat.unit * 0.32
                    tint: "#f5f0e1"
                }
                // This device's switch for the chat messages of another human.
                Rectangle {
                    objectName: "MuteToggle" + seat.relativeSeat
                    readonly property ToggleItem item: taken.player ? taken.player.child("MuteToggle") : null
                    visible: item !== null && item.active
                    x: seat.unit * 0.05
                    y: seat.unit * 0.68
                    width: seat.unit * 0.55
                    height: width
                    radius: width / 2
                    color: item && item.isOn ? "#cc7a2e2e" : "#66000000"
                    Text {
                        anchors.centerIn: parent
                        text: parent.item && parent.item.isOn ? "\uD83D\uDD07" : "\uD83D\uDCAC"
                        font.family: Pictures.emojiFamily
                        font.pixelSize: seat.unit * 0.3
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: parent.item !== null && parent.item.interactable
                        onClicked: parent.item.click()
                    }
                }
                // The gifts last sent to the seat, beside its box on the side towards the table.
                Column {
                    objectName: "GiftPictures" + seat.relativeSeat
                    readonly property SceneItem shown: taken.player ? taken.player.child("GiftParent") : null
                    visible: shown !== null && shown.active
                    x: seat.relativeSeat === 3 ? -width - seat.unit * 0.08 : parent.width + seat.unit * 0.08
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: seat.unit * 0.04
                    Repeater {
                        model: parent.shown ? parent.shown.childItems : null
                        Item {
                            required property ImageItem item
                            width: seat.unit * 0.6
                            height: width
                            ScenePicture {
                                anchors.fill: parent
                                item: parent.item
                            }
                        }
                    }
                }
                SceneButton {
                    objectName: "ReplaceWithBotButton" + seat.relativeSeat
                    item: taken.player ? taken.player.child("ReplaceWithBotButton") : null
                    readonly property SceneItem caption: room.rum ? room.rum.child("ReplaceWithBotLabel") : null
                    label: caption ? caption.text : ""
                    font.pixelSize: seat.unit * 0.24
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.bottom
                    anchors.topMargin: seat.unit * 0.1
                }
            }
        }
    }
}
