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
        outsideButton: dialog ? dialog.child("CloseButton") : null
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
        outsideButton: dialog ? dialog.child("CloseButton") : null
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
        // The core shows the rules of the chosen game only.
        readonly property TextItem shownRule: {
            for (const name of GameCatalogue.keys.map(key => key + "Help")) {
                const rule = dialog ? dialog.child(name) : null
                if (rule && rule.active)
                    return rule.childOfKind(SceneItem.TranslatedLabel) ?? rule.childOfKind(SceneItem.Text)
            }
            return null
        }
        objectName: "HelpPanel"
        visible: dialog !== null && dialog.active
        outsideButton: dialog ? dialog.child("CloseButton") : null
        panelWidth: panels.width * 0.86
        panelHeight: panels.height * 0.86
        // Every opening and every other game starts the rules from their top.
        onVisibleChanged: rulesView.contentY = 0
        onShownRuleChanged: rulesView.contentY = 0
        Column {
            width: parent.width
            spacing: panels.unit * 0.2
            PanelTitle { owner: help.dialog; unit: panels.unit }
            Flickable {
                id: rulesView
                objectName: "HelpRules"
                width: parent.width
                height: panels.height * 0.86 - panels.unit * 2.4
                contentHeight: rulesText.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                SceneText {
                    id: rulesText
                    objectName: "HelpRulesText"
                    item: help.shownRule
                    width: parent.width - panels.unit * 0.35
                    wrapMode: Text.Wrap
                    font.pixelSize: panels.unit * 0.3
                    color: "#202020"
                }
                // Where the page is and how much of it shows, always drawn when the rules are longer.
                Rectangle {
                    objectName: "HelpScrollBar"
                    parent: rulesView
                    visible: rulesView.contentHeight > rulesView.height
                    anchors.right: parent.right
                    width: panels.unit * 0.18
                    radius: width / 2
                    y: rulesView.visibleArea.yPosition * rulesView.height
                    height: rulesView.visibleArea.heightRatio * rulesView.height
                    color: "#990b3f25"
                }
                MouseArea {
                    parent: rulesView
                    anchors.right: parent.right
                    width: panels.unit * 0.5
                    height: parent.height
                    // A press on the bar's track moves the page there.
                    function scrollTo(y) {
                        const range = Math.max(0, rulesView.contentHeight - rulesView.height)
                        rulesView.contentY = Math.max(0, Math.min(range, y / rulesView.height * rulesView.contentHeight
                                                                     - rulesView.height / 2))
                    }
                    onPressed: mouse => scrollTo(mouse.y)
                    onPositionChanged: mouse => scrollTo(mouse.y)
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
        outsideButton: dialog ? dialog.child("CloseButton") : null
        panelWidth: panels.width * 0.8
        panelHeight: panels.height * 0.8
        Column {
            width: parent.width
            spacing: panels.unit * 0.2
            PanelTitle { owner: rooms.dialog; unit: panels.unit; captionLabel: "PublicRoomsLabel" }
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
                objectName: "NoPublicRooms"
                item: rooms.dialog ? rooms.dialog.child("NoPublicRoomsLabel") : null
                width: parent.width
                wrapMode: Text.Wrap
                font.pixelSize: panels.unit * 0.32
                color: "#202020"
            }
            ListView {
                width: parent.width
                height: panels.height * 0.8 - panels.unit * 2.6
                clip: true
                spacing: panels.unit * 0.1
                model: rooms.dialog ? rooms.dialog.child("EntriesParent").childItems : null
                // A room: the flags of its seated players, its players of its size, its speed and the button
                // that joins it.
                delegate: Rectangle {
                    id: entry
                    required property SceneItem item
                    objectName: "RoomEntry-" + item.name
                    width: ListView.view.width
                    height: panels.unit * 0.9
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
                                item: entry.item.child(modelData)
                                width: panels.unit * 0.55
                                height: width
                            }
                        }
                        SceneText {
                            objectName: "RoomStatus"
                            item: entry.item.child("Status")
                            anchors.verticalCenter: parent.verticalCenter
                            font.pixelSize: panels.unit * 0.32
                            color: "#202020"
                        }
                        SceneText {
                            objectName: "RoomSpeed"
                            item: entry.item.child("Speed")
                            anchors.verticalCenter: parent.verticalCenter
                            font.pixelSize: panels.unit * 0.32
                            color: "#4a4a4a"
                        }
                        SceneText {
                            objectName: "RoomLevel"
                            item: entry.item.child("Level")
                            anchors.verticalCenter: parent.verticalCenter
                            font.pixelSize: panels.unit * 0.32
                            color: "#4a4a4a"
                        }
                    }
                    SceneButton {
                        objectName: "RoomJoin-" + entry.item.name
                        readonly property SceneItem join: entry.item.child("Join")
                        readonly property TextItem caption: join ? join.child("JoinText") : null
                        item: join
                        label: caption ? caption.text : ""
                        font.pixelSize: panels.unit * 0.32
                        anchors.right: parent.right
                        anchors.rightMargin: panels.unit * 0.15
                        anchors.verticalCenter: parent.verticalCenter
                        height: parent.height * 0.8
                    }
                }
            }
        }
    }
}
