import QtQuick
import Cardroom

// A panel's title (its caption "…Label" of the core) with the panel's close button beside it.
Item {
    id: title

    property SceneItem owner
    property real unit: 40
    property string captionName: ""
    // The caption's own name, where the owner has other translated labels besides it.
    property string captionLabel: ""
    readonly property TextItem caption: !owner ? null : captionLabel !== "" ? owner.child(captionLabel)
                                                                             : owner.childOfKind(SceneItem.TranslatedLabel)

    width: parent ? parent.width : 0
    height: unit * 0.7

    SceneText {
        objectName: title.captionName
        item: title.caption
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: title.unit * 0.45
        font.bold: true
        color: "#0b3f25"
    }
    SceneButton {
        objectName: (title.owner ? title.owner.name : "") + "-Close"
        item: title.owner ? title.owner.child("CloseButton") : null
        label: "\u2715"
        tint: "#7a2e2e"
        anchors.right: parent.right
        width: title.unit * 0.65
        height: width
    }
}
