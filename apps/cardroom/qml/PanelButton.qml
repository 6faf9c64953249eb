import QtQuick
import Cardroom

// A button of a panel of the core, with its translated caption.
SceneButton {
    id: button

    property SceneItem owner
    property string name
    property real unit: 40
    readonly property TextItem caption: item ? item.childOfKind(SceneItem.TranslatedLabel) : null

    objectName: name
    item: owner ? owner.child(name) : null
    label: caption ? caption.text : ""
    font.pixelSize: unit * 0.38
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
}
