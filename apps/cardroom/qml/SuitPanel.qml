import QtQuick
import Cardroom

// The core's suit picker of the shedding games: four buttons, each drawn with the picture of its suit.
// While it is up nothing else on the table can be touched; the keys 1 to 4 answer it, as the buttons' small
// numbers say.
PanelFrame {
    id: suits

    property SceneItem dialog

    objectName: "SuitPanel"
    visible: dialog !== null && dialog.active
    panelWidth: unit * 7.2

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: suits.unit * 0.3
        Repeater {
            model: ["SpadeButton", "HeartButton", "DiamondButton", "ClubButton"]
            SceneButton {
                id: suitButton
                required property string modelData
                required property int index
                readonly property ImageItem picture: pictureLookup.item
                objectName: "Suit-" + modelData
                item: suits.dialog ? suits.dialog.child(modelData) : null
                width: suits.unit * 1.4
                height: suits.unit * 1.4
                tint: "#ffffff"
                accessibleName: nameLookup.item ? nameLookup.item.text : ""
                SceneLookup {
                    id: nameLookup
                    from: suitButton.item
                    name: "SuitNameText"
                }
                SceneLookup {
                    id: pictureLookup
                    from: suitButton.item
                    kind: SceneItem.Image
                }
                ScenePicture {
                    item: suitButton.picture
                    anchors.fill: parent
                    anchors.margins: suits.unit * 0.15
                }
                Text {
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.margins: suits.unit * 0.06
                    text: suitButton.index + 1
                    color: "#202020"
                    font.pixelSize: suits.unit * 0.32
                    font.bold: true
                }
            }
        }
    }
}
