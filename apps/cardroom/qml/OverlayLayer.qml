import QtQuick
import Cardroom

// The overlays the core shows under one of its objects (the canvas, a screen): alerts, confirmations, the
// loading panel and popups, each drawn by its kind, in the core's order.
Item {
    id: layer

    property SceneItem host

    anchors.fill: parent

    Repeater {
        model: layer.host ? layer.host.childItems : null
        Loader {
            id: overlay
            required property var model
            required property int index
            readonly property SceneItem shown: model.item
            anchors.fill: parent
            z: index
            active: shown !== null && shown.active
            visible: active
            sourceComponent: {
                switch (shown ? shown.kind : SceneItem.Other) {
                case SceneItem.AlertDialog:
                    return alert
                case SceneItem.ConfirmDialog:
                    return confirm
                case SceneItem.LoadingPanel:
                    return loading
                case SceneItem.Popup:
                    return popup
                }
                return null
            }
            onLoaded: item.dialog = Qt.binding(() => overlay.shown)
        }
    }

    Component {
        id: alert
        DialogView {
            objectName: "AlertView"
            outsideName: "CloseButton"
            buttons: [["CloseButton", "CloseLabel"]]
        }
    }
    Component {
        id: confirm
        DialogView {
            objectName: "ConfirmView"
            outsideName: "CancelButton"
            buttons: [["CancelButton", "CancelLabel"], ["ConfirmButton", "ConfirmLabel"]]
        }
    }
    Component {
        id: loading
        DialogView {
            objectName: "LoadingView"
            buttons: [["CancelButton", "CancelLabel"]]
        }
    }
    Component {
        id: popup
        Item {
            property SceneItem dialog
            readonly property real unit: Math.min(width, height) / 10
            objectName: "PopupView"
            Rectangle {
                id: bubble
                readonly property SceneItem dialog: parent.dialog
                // The core places each new popup below those shown, by their heights and a gap, in its own
                // units and with y growing upward; one popup's height there is one bubble's height here.
                readonly property real perUnit: dialog && dialog.size.height > 0 ? height / dialog.size.height : 0
                objectName: "PopupBubble"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height * 0.12 - (dialog ? dialog.position.y * perUnit : 0)
                width: Math.min(label.implicitWidth + parent.unit, parent.width * 0.94)
                height: parent.unit * 0.9
                radius: height / 2
                color: "#e60b2a1a"
                SceneText {
                    id: label
                    anchors.centerIn: parent
                    width: parent.width - parent.parent.unit * 0.6
                    item: bubble.dialog ? bubble.dialog.child("Label") : null
                    horizontalAlignment: Text.AlignHCenter
                    // A long notice shrinks to stay on its one line rather than reach into the next popup.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    font.pixelSize: parent.parent.unit * 0.4
                    color: "#f5f0e1"
                }
            }
        }
    }
}
