import QtQuick
import Cardroom

// A switch of the core's scene between two choices (two or four players, slow or fast) under its caption:
// the core shows the indicator of the current choice, and the switch shows that one; a click flips it.
Item {
    id: choice

    property ToggleItem item
    // The names of the two indicator objects under the switch.
    property var options: []
    property real unit: 40

    visible: item !== null && item.active
    width: Math.max(title.implicitWidth, unit * 2.2)
    height: title.height + unit * 0.75

    SceneText {
        id: title
        item: choice.item ? choice.item.childOfKind(SceneItem.TranslatedLabel) : null
        font.pixelSize: choice.unit * 0.28
        color: "#f5f0e1"
    }
    Rectangle {
        width: parent.width
        height: choice.unit * 0.7
        y: title.height + choice.unit * 0.05
        radius: height / 3
        color: "#c77d1a"
        border.color: "#ffd54f"
        Repeater {
            model: choice.options
            SceneText {
                required property string modelData
                readonly property SceneItem indicator: choice.item ? choice.item.child(modelData) : null
                objectName: "Choice-" + modelData
                anchors.centerIn: parent
                item: indicator ? indicator.childOfKind(SceneItem.TranslatedLabel) ?? indicator.childOfKind(SceneItem.Text) : null
                visible: indicator !== null && indicator.active
                font.pixelSize: choice.unit * 0.32
                font.bold: true
                color: "#ffffff"
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: choice.item !== null && choice.item.interactable
            onClicked: choice.item.click()
        }
    }
}
