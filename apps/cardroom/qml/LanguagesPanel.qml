import QtQuick
import Cardroom

// The core's languages dialog: one button per language, each captioned in its own language.
PanelFrame {
    id: languages

    property SceneItem dialog

    objectName: "LanguagesPanel"
    visible: dialog !== null && dialog.active
    outsideButton: dialog ? dialog.child("CloseButton") : null
    panelWidth: unit * 5.6

    Column {
        width: parent.width
        spacing: languages.unit * 0.25
        PanelTitle { owner: languages.dialog; unit: languages.unit }
        Repeater {
            model: ["EnglishButton", "SlovenianButton", "SerboCroatianButton", "RomanianButton"]
            SceneButton {
                required property string modelData
                objectName: "Languages-" + modelData
                item: languages.dialog ? languages.dialog.child(modelData) : null
                readonly property TextItem caption: item ? item.childOfKind(SceneItem.Text) : null
                label: caption ? caption.text : ""
                font.pixelSize: languages.unit * 0.38
                width: parent.width
            }
        }
    }
}
