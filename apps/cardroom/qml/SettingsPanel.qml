import QtQuick
import Cardroom

// The core's settings panel: its title with its close button, the way to the languages dialog, the
// leave-confirmation switch and the switches of the cards' looks.
PanelFrame {
    id: settings

    property SceneItem dialog
    readonly property SceneItem languageButton: dialog ? dialog.child("LanguageButton") : null
    readonly property SceneItem confirmToggle: dialog ? dialog.child("ConfirmLeaveToggle") : null

    objectName: "SettingsPanel"
    visible: dialog !== null && dialog.active
    outsideButton: dialog ? dialog.child("CloseButton") : null

    Column {
        width: parent.width
        spacing: settings.unit * 0.35
        PanelTitle { owner: settings.dialog; unit: settings.unit; captionName: "SettingsTitle" }
        SceneButton {
            objectName: "SettingsLanguageButton"
            item: settings.languageButton
            readonly property TextItem caption: item ? item.child("LanguageLabel") : null
            label: caption ? caption.text : ""
            font.pixelSize: settings.unit * 0.38
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: settings.unit * 0.3
            SceneText {
                id: confirmCaption
                objectName: "ConfirmLeaveCaption"
                item: settings.confirmToggle ? settings.confirmToggle.child("ConfirmLeaveLabel") : null
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: settings.unit * 0.36
                color: "#202020"
            }
            SceneToggle {
                objectName: "ConfirmLeaveToggle"
                item: settings.confirmToggle
                accessibleName: confirmCaption.text
                implicitHeight: settings.unit * 0.55
            }
        }
        Repeater {
            model: [["FourColoursToggle", "FourColoursText"], ["LargeCardsToggle", "LargeCardsText"]]
            Row {
                id: looks
                required property var modelData
                readonly property SceneItem toggle: settings.dialog ? settings.dialog.child(modelData[0]) : null
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: settings.unit * 0.3
                SceneText {
                    id: lookCaption
                    objectName: looks.modelData[1]
                    item: looks.toggle ? looks.toggle.child(looks.modelData[1]) : null
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: settings.unit * 0.36
                    color: "#202020"
                }
                SceneToggle {
                    objectName: looks.modelData[0]
                    item: looks.toggle
                    accessibleName: lookCaption.text
                    implicitHeight: settings.unit * 0.55
                }
            }
        }
    }
}
