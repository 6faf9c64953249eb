import QtQuick
import Cardroom

// The core's gift dialog: the catalogue's gift pictures cheapest first, each a toggle (lit while chosen,
// faded while three others are chosen), then cancel and confirm. While it is up nothing else on the table
// can be touched.
PanelFrame {
    id: gifts

    property SceneItem dialog
    readonly property SceneItem toggles: dialog ? dialog.child("TogglesParent") : null
    readonly property int columns: 5
    readonly property real cell: Math.min(unit * 1.25, (panelWidth - unit * 0.8) / columns)

    objectName: "GiftPanel"
    visible: dialog !== null && dialog.active
    panelWidth: Math.min(width * 0.92, unit * 8)

    Column {
        width: parent.width
        spacing: gifts.unit * 0.25
        PanelTitle { owner: gifts.dialog; unit: gifts.unit }
        Grid {
            anchors.horizontalCenter: parent.horizontalCenter
            columns: gifts.columns
            Repeater {
                model: gifts.toggles ? gifts.toggles.childItems : null
                Item {
                    required property SceneItem item
                    objectName: "Gift-" + item.name
                    width: gifts.cell
                    height: width
                    visible: item.active
                    opacity: item.interactable ? 1 : 0.35
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: width / 5
                        color: parent.item.isOn ? "#ffd54f" : "transparent"
                        border.color: parent.item.isOn ? "#b28704" : "transparent"
                        border.width: 2
                    }
                    ScenePicture {
                        anchors.fill: parent
                        anchors.margins: gifts.cell * 0.12
                        item: parent.item.child("Graphic")
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: parent.item.interactable
                        onClicked: parent.item.click()
                    }
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: gifts.unit * 0.4
            Repeater {
                model: ["CancelButton", "ConfirmButton"]
                SceneButton {
                    required property string modelData
                    readonly property TextItem caption: item ? item.childOfKind(SceneItem.TranslatedLabel) : null
                    objectName: "Gift" + modelData
                    item: gifts.dialog ? gifts.dialog.child(modelData) : null
                    label: caption ? caption.text : ""
                    font.pixelSize: gifts.unit * 0.38
                    tint: modelData === "CancelButton" ? "#7a2e2e" : "#2e7d4f"
                }
            }
        }
    }
}
