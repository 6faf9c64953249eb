import QtQuick
import Cardroom

// The lobby's panels: create a room, join a room by name, the rules of the chosen game, the avatar and flag
// pickers and the public room list. Each is the core's panel, shown while the core shows it.
Item {
    id: panels

    property SceneItem lobby
    readonly property real unit: Math.min(width, height) / 10

    function element(name) {
        return lobby ? lobby.child(name) : null
    }

    anchors.fill: parent

    PanelFrame {
        id: create
        readonly property SceneItem dialog: panels.element("CreateRoomDialog")
        objectName: "CreateRoomPanel"
        visible: dialog !== null && dialog.active
        Column {
            width: parent.width
            spacing: panels.unit * 0.25
            PanelTitle { owner: create.dialog; unit: panels.unit }
            Row {
                spacing: panels.unit * 0.3
                SceneToggle {
                    objectName: "CreatePublicRoomToggle"
                    item: create.dialog ? create.dialog.child("CreatePublicRoomToggle") : null
                    implicitHeight: panels.unit * 0.55
                }
                SceneText {
                    item: create.dialog ? create.dialog.child("PublicLabel") : null
                    font.pixelSize: panels.unit * 0.34
                    color: "#202020"
                }
            }
            SceneInput {
                objectName: "CreatePrivateRoomInputField"
                item: create.dialog ? create.dialog.child("CreatePrivateRoomInputField") : null
                width: parent.width
                font.pixelSize: panels.unit * 0.36
            }
            SceneText {
                item: create.dialog ? create.dialog.child("CreateRoomErrText") : null
                width: parent.width
                wrapMode: Text.Wrap
                font.pixelSize: panels.unit * 0.3
                color: "#b71c1c"
            }
            PanelButton { owner: create.dialog; name: "CreateRoomButton2"; unit: panels.unit }
        }
    }

    PanelFrame {
        id: join
        readonly property SceneItem dialog: panels.element("JoinRoomDialog")
        objectName: "JoinRoomPanel"
        visible: dialog !== null && dialog.active
        Column {
            width: parent.width
            spacing: panels.unit * 0.25
            PanelTitle { owner: join.dialog; unit: panels.unit }
            SceneInput {
                objectName: "JoinRoomNameInputField"
                item: join.dialog ? join.dialog.child("JoinRoomNameInputField") : null
                width: parent.width
                font.pixelSize: panels.unit * 0.36
            }
            SceneText {
                item: join.dialog ? join.dialog.child("JoinRoomErrText") : null
                width: parent.width
                wrapMode: Text.Wrap
                font.pixelSize: panels.unit * 0.3
                color: "#b71c1c"
            }
            PanelButton { owner: join.dialog; name: "JoinRoomButton2"; unit: panels.unit }
        }
    }

    PanelFrame {
        id: help
        readonly property SceneItem dialog: panels.element("HelpDialog")
        // The rules of every game of the catalogue.
        readonly property var rules: GameCatalogue.keys.map(key => key + "Help")
        readonly property int lastRule: {
            let last = -1
            for (const name of help.rules) {
                const rule = dialog ? dialog.child(name) : null
                if (rule && rule.siblingIndex > last)
                    last = rule.siblingIndex
            }
            return last
        }
        objectName: "HelpPanel"
        visible: dialog !== null && dialog.active
        panelWidth: panels.width * 0.86
        panelHeight: panels.height * 0.86
        Column {
            width: parent.width
            spacing: panels.unit * 0.2
            PanelTitle { owner: help.dialog; unit: panels.unit }
            Flickable {
                width: parent.width
                height: panels.height * 0.86 - panels.unit * 2.4
                contentHeight: rules.height
                clip: true
                Column {
                    id: rules
                    width: parent.width
                    // The core puts the chosen game's rules last among the rules: those are shown.
                    Repeater {
                        id: rulesOfGames
                        model: help.rules
                        SceneText {
                            required property string modelData
                            readonly property SceneItem rule: help.dialog ? help.dialog.child(modelData) : null
                            readonly property int order: rule ? rule.siblingIndex : -1
                            item: rule ? rule.childOfKind(SceneItem.Text) : null
                            visible: item !== null && rule.active && help.lastRule === order
                            width: parent.width
                            wrapMode: Text.Wrap
                            font.pixelSize: panels.unit * 0.3
                            color: "#202020"
                        }
                    }
                }
            }
        }
    }

    PicturePicker {
        objectName: "AvatarPanel"
        dialog: Scene.find("AvatarDialog")
    }
    PicturePicker {
        objectName: "CountryPanel"
        dialog: Scene.find("CountryDialog")
    }

    PanelFrame {
        id: rooms
        readonly property SceneItem dialog: Scene.find("RoomsDialog")
        objectName: "RoomsPanel"
        visible: dialog !== null && dialog.active
        panelWidth: panels.width * 0.8
        panelHeight: panels.height * 0.8
        Column {
            width: parent.width
            spacing: panels.unit * 0.2
            PanelTitle { owner: rooms.dialog; unit: panels.unit }
            Row {
                spacing: panels.unit * 0.3
                SceneToggle {
                    item: rooms.dialog ? rooms.dialog.child("FilterToggle") : null
                    implicitHeight: panels.unit * 0.5
                }
                SceneText {
                    item: rooms.dialog ? rooms.dialog.child("FilterRoomsLabel") : null
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: panels.unit * 0.32
                    color: "#202020"
                }
            }
            SceneText {
                item: rooms.dialog ? rooms.dialog.child("NoPublicRoomsLabel") : null
                font.pixelSize: panels.unit * 0.32
                color: "#202020"
            }
            ListView {
                width: parent.width
                height: panels.height * 0.8 - panels.unit * 2.6
                clip: true
                spacing: panels.unit * 0.1
                model: rooms.dialog ? rooms.dialog.child("EntriesParent").childItems : null
                delegate: Rectangle {
                    required property SceneItem item
                    width: ListView.view.width
                    height: panels.unit * 0.8
                    visible: item.active
                    radius: height / 4
                    color: "#1a0b3f25"
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: panels.unit * 0.2
                        spacing: panels.unit * 0.15
                        Repeater {
                            model: ["Country0", "Country1", "Country2", "Country3"]
                            ScenePicture {
                                required property string modelData
                                item: parent.parent.item.child(modelData)
                                width: panels.unit * 0.6
                                height: width
                            }
                        }
                        SceneText {
                            item: parent.parent.item.child("Status")
                            font.pixelSize: panels.unit * 0.32
                            color: "#202020"
                        }
                        SceneText {
                            objectName: "RoomLevel"
                            item: parent.parent.item.child("Level")
                            font.pixelSize: panels.unit * 0.32
                            color: "#202020"
                        }
                    }
                    SceneTapArea {
                        item: parent.item.child("Join")
                    }
                }
            }
        }
    }
}
