import QtQuick
import Cardroom

// Any picture of the catalogue by name: the project's drawings (cards, avatars) as images, flags and
// gifts as colour emoji in the bundled font.
Item {
    id: picture

    property string name
    readonly property string drawing: Pictures.source(name)
    readonly property string emoji: drawing === "" ? Pictures.emoji(name) : ""

    Image {
        anchors.fill: parent
        visible: picture.drawing !== ""
        source: picture.drawing
        sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio), Math.ceil(height * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Text {
        anchors.fill: parent
        visible: picture.emoji !== ""
        text: picture.emoji
        font.family: Pictures.emojiFamily
        font.pixelSize: Math.max(4, Math.min(width, height) * 0.8)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
