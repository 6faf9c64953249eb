import QtQuick
import Cardroom

// The core's team choice of a four-seat team game: one button per team, its caption over the players already
// in it.
PanelFrame {
    id: teams

    property SceneItem dialog

    objectName: "TeamPanel"
    visible: dialog !== null && dialog.active

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: teams.unit * 0.4
        Repeater {
            model: [["FirstTeamButton", "FirstTeamLabel", "FirstTeamText"],
                ["SecondTeamButton", "SecondTeamLabel", "SecondTeamText"]]
            SceneButton {
                required property var modelData
                objectName: "Team-" + modelData[0]
                item: teams.dialog ? teams.dialog.child(modelData[0]) : null
                readonly property TextItem caption: teams.dialog ? teams.dialog.child(modelData[1]) : null
                readonly property TextItem names: teams.dialog ? teams.dialog.child(modelData[2]) : null
                label: (caption ? caption.text : "") + (names && names.text !== "" ? "\n" + names.text : "")
                font.pixelSize: teams.unit * 0.36
            }
        }
    }
}
