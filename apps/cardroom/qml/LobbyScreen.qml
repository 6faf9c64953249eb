import QtQuick
import Cardroom

// Where the lobby goes: for now the house's pictures, laid out for the orientation, until the lobby's
// elements are bound here.
Item {
    id: lobby

    property bool portrait: false
    readonly property real unit: Math.min(width, height) / 10

    objectName: "LobbyScreen"

    Text {
        id: title
        objectName: "LobbyTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: lobby.unit * 0.4
        text: "Cardroom"
        color: "#f5f0e1"
        font.pixelSize: lobby.unit * 0.9
        font.bold: true
    }

    Grid {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: lobby.unit * 0.5
        columns: lobby.portrait ? 1 : 2
        spacing: lobby.unit * 0.6
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter

        // A fan of cards.
        Item {
            width: lobby.unit * 5.6
            height: lobby.unit * 4.2
            Repeater {
                model: ["card-2-12", "card-3-11", "card-1-10", "card-0-9", "card-3-8", "card-back"]
                CardImage {
                    required property string modelData
                    required property int index
                    objectName: "LobbyCard-" + modelData
                    sprite: modelData
                    width: lobby.unit * 2.2
                    height: lobby.unit * 3.08
                    x: lobby.unit * 0.65 * index
                    y: lobby.unit * 0.5
                    rotation: -15 + 6 * index
                    transformOrigin: Item.Bottom
                }
            }
        }

        Column {
            spacing: lobby.unit * 0.3
            Row {
                spacing: lobby.unit * 0.2
                Repeater {
                    model: ["bow-1625964", "fox-2213", "owl-3187", "panda-7309"]
                    Picture {
                        required property string modelData
                        name: modelData
                        width: lobby.unit * 1.1
                        height: width
                    }
                }
            }
            Row {
                spacing: lobby.unit * 0.2
                Repeater {
                    model: ["Iceland", "Slovenia", "Serbia", "Romania", "300_hamburger"]
                    Picture {
                        required property string modelData
                        name: modelData
                        width: lobby.unit * 0.9
                        height: width
                    }
                }
            }
        }
    }

    SceneButton {
        objectName: "LobbySettingsButton"
        item: Scene.find("SettingsButton")
        label: "\u2699"
        font.pixelSize: lobby.unit * 0.6
        x: lobby.width - width - lobby.unit * 0.3
        y: lobby.unit * 0.3
    }
}
