import QtQuick
import Cardroom

// The core's team choice of a four-seat team game: one button per team with the players already in it.
PanelFrame {
    id: teams

    property SceneItem dialog

    objectName: "TeamPanel"
    visible: dialog !== null && dialog.active

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: teams.unit * 0.4
        Repeater {
            model: [["FirstTeamButton", "FirstTeamText"], ["SecondTeamButton", "SecondTeamText"]]
            SceneButton {
                required property var modelData
                objectName: "Team-" + modelData[0]
                item: teams.dialog ? teams.dialog.child(modelData[0]) : null
                readonly property TextItem caption: teams.dialog ? teams.dialog.child(modelData[1]) : null
                label: caption ? caption.text : ""
                font.pixelSize: teams.unit * 0.36
            }
        }
    }
}
