import QtQuick
import Cardroom

// The lobby: the chosen game's header, the profile (avatar, flag, name), the choices of game, room size
// and speed, the ways into a room and the lobby's panels. Every element is the core's "Lobby" object's; the
// view only lays them out, landscape in two columns and portrait in one.
Item {
    id: lobbyScreen

    property bool portrait: false
    readonly property real unit: Math.min(width, height) / 10
    readonly property SceneItem lobby: lobbyLookup.item
    readonly property real columnWidth: portrait ? width - unit * 0.8 : (width - unit * 1.2) / 2

    function element(name) {
        return lobby ? lobby.child(name) : null
    }
    function caption(owner) {
        return owner ? owner.childOfKind(SceneItem.TranslatedLabel) ?? owner.childOfKind(SceneItem.Text) : null
    }

    objectName: "LobbyScreen"

    SceneLookup {
        id: lobbyLookup
        name: "Lobby"
    }

    // The header of the chosen game (or of all of them): the core shows one of them.
    Repeater {
        model: ["AllHeader"].concat(GameCatalogue.keys.map(key => key + "Header"))
        SceneText {
            required property string modelData
            readonly property SceneItem header: lobbyScreen.element(modelData)
            objectName: "Lobby" + modelData
            item: lobbyScreen.caption(header)
            visible: header !== null && header.active
            anchors.horizontalCenter: parent.horizontalCenter
            y: lobbyScreen.unit * 0.2
            font.pixelSize: lobbyScreen.unit * 0.75
            font.bold: true
            color: "#f5f0e1"
            style: Text.Raised
            styleColor: "#0b3f25"
        }
    }

    // The house's cards, fanned beside the header; upright, where the header leaves no room beside it, under
    // it.
    Item {
        x: lobbyScreen.portrait ? (lobbyScreen.width - lobbyScreen.unit * 2.15) / 2 : lobbyScreen.unit * 1.5
        y: lobbyScreen.portrait ? lobbyScreen.unit * 1.15 : lobbyScreen.unit * 0.15
        width: lobbyScreen.unit * 2.4
        height: lobbyScreen.unit * 1.2
        Repeater {
            model: ["card-2-12", "card-3-11", "card-1-10", "card-0-9", "card-3-8", "card-back"]
            CardImage {
                required property string modelData
                required property int index
                objectName: "LobbyCard-" + modelData
                sprite: modelData
                width: lobbyScreen.unit * 0.75
                height: lobbyScreen.unit * 1.05
                x: lobbyScreen.unit * 0.28 * index
                rotation: -15 + 6 * index
                transformOrigin: Item.Bottom
            }
        }
    }

    SceneButton {
        objectName: "LobbyExitButton"
        item: lobbyScreen.element("ExitButton")
        label: "\u2715"
        font.pixelSize: lobbyScreen.unit * 0.45
        tint: "#7a2e2e"
        x: lobbyScreen.unit * 0.3
        y: lobbyScreen.unit * 0.3
        width: lobbyScreen.unit * 0.9
        height: width
    }
    Row {
        x: lobbyScreen.width - width - lobbyScreen.unit * 0.3
        y: lobbyScreen.unit * 0.3
        spacing: lobbyScreen.unit * 0.2
        SceneToggleIcon {
            objectName: "LobbySoundToggle"
            item: lobbyScreen.element("SoundToggle")
            width: lobbyScreen.unit * 0.9
            height: width
        }
        SceneButton {
            objectName: "LobbySettingsButton"
            item: Scene.find("SettingsButton")
            label: "\u2699"
            font.pixelSize: lobbyScreen.unit * 0.55
            width: lobbyScreen.unit * 0.9
            height: width
        }
    }

    Flickable {
        id: body
        anchors.fill: parent
        anchors.topMargin: lobbyScreen.unit * (lobbyScreen.portrait ? 2.5 : 1.4)
        anchors.bottomMargin: lobbyScreen.unit * 0.5
        contentHeight: columns.height
        clip: true

        Grid {
            id: columns
            x: lobbyScreen.unit * 0.4
            columns: lobbyScreen.portrait ? 1 : 2
            columnSpacing: lobbyScreen.unit * 0.4
            rowSpacing: lobbyScreen.unit * 0.4

            // The profile and the choices.
            Column {
                width: lobbyScreen.columnWidth
                spacing: lobbyScreen.unit * 0.3
                Row {
                    spacing: lobbyScreen.unit * 0.25
                    Item {
                        objectName: "LobbyAvatar"
                        width: lobbyScreen.unit * 1.4
                        height: width
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "#33ffffff"
                        }
                        ScenePicture {
                            anchors.fill: parent
                            item: lobbyScreen.element("AvatarImage")
                        }
                        SceneTapArea {
                            item: lobbyScreen.element("AvatarButton")
                        }
                    }
                    Item {
                        objectName: "LobbyCountry"
                        width: lobbyScreen.unit * 1.0
                        height: lobbyScreen.unit * 1.4
                        ScenePicture {
                            anchors.fill: parent
                            item: lobbyScreen.element("CountryImage")
                        }
                        SceneTapArea {
                            item: lobbyScreen.element("CountryButton")
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: lobbyScreen.unit * 0.05
                        SceneText {
                            item: lobbyScreen.caption(lobbyScreen.element("UsernameInputField"))
                            font.pixelSize: lobbyScreen.unit * 0.3
                            color: "#f5f0e1"
                        }
                        SceneInput {
                            objectName: "LobbyNameField"
                            item: lobbyScreen.element("UsernameInputField")
                            width: lobbyScreen.columnWidth - lobbyScreen.unit * 3
                            font.pixelSize: lobbyScreen.unit * 0.36
                        }
                    }
                }
                Flow {
                    width: parent.width
                    spacing: lobbyScreen.unit * 0.15
                    Repeater {
                        model: GameCatalogue
                        ChoiceToggle {
                            required property string key
                            objectName: "Lobby" + key + "Toggle"
                            item: lobbyScreen.element(key + "Toggle")
                            label: lobbyScreen.caption(item)
                            unit: lobbyScreen.unit
                        }
                    }
                }
                Row {
                    spacing: lobbyScreen.unit * 0.3
                    SwitchChoice {
                        objectName: "LobbyPlayers"
                        item: lobbyScreen.element("FourPlayersToggle")
                        options: ["TwoPlayersGo", "FourPlayersGo"]
                        unit: lobbyScreen.unit
                    }
                    SwitchChoice {
                        objectName: "LobbySpeed"
                        item: lobbyScreen.element("FastSpeedToggle")
                        options: ["SpeedNormalGo", "SpeedFastGo"]
                        unit: lobbyScreen.unit
                    }
                    SwitchChoice {
                        objectName: "LobbyLevel"
                        item: lobbyScreen.element("StrongLevelToggle")
                        options: ["LevelClassicGo", "LevelStrongGo"]
                        unit: lobbyScreen.unit
                    }
                }
            }

            // The ways into a room.
            Column {
                width: lobbyScreen.columnWidth
                spacing: lobbyScreen.unit * 0.22
                Repeater {
                    model: ["CreateOfflineRoomButton", "JoinRandomRoomButton", "CreateRoomButton", "JoinRoomButton",
                        "RoomsButton", "HelpButton"]
                    SceneButton {
                        required property string modelData
                        required property int index
                        objectName: "Lobby" + modelData
                        item: modelData === "RoomsButton" ? Scene.find("RoomsButton") : lobbyScreen.element(modelData)
                        readonly property TextItem caption: lobbyScreen.caption(item)
                        label: caption ? caption.text : ""
                        font.pixelSize: lobbyScreen.unit * (index === 0 ? 0.45 : 0.36)
                        tint: index === 0 ? "#c77d1a" : "#2e7d4f"
                        width: parent.width
                        height: lobbyScreen.unit * (index === 0 ? 1.0 : 0.75)
                    }
                }
            }
        }
    }

    SceneText {
        objectName: "LobbyVersion"
        item: lobbyScreen.element("VersionText")
        x: lobbyScreen.unit * 0.3
        y: lobbyScreen.height - height - lobbyScreen.unit * 0.1
        font.pixelSize: lobbyScreen.unit * 0.26
        color: "#a0c8b0"
    }
    Rectangle {
        objectName: "LobbyDisconnected"
        readonly property SceneItem notice: lobbyScreen.element("DisconnectedNotification")
        visible: notice !== null && notice.active
        anchors.horizontalCenter: parent.horizontalCenter
        y: lobbyScreen.height - height - lobbyScreen.unit * 0.1
        width: noticeText.implicitWidth + lobbyScreen.unit
        height: noticeText.implicitHeight + lobbyScreen.unit * 0.3
        radius: height / 2
        color: "#cc7a2e2e"
        SceneText {
            id: noticeText
            anchors.centerIn: parent
            item: lobbyScreen.caption(parent.notice)
            font.pixelSize: lobbyScreen.unit * 0.3
            color: "#ffffff"
        }
    }
}
