import QtQuick
import Cardroom

// A card of the table, drawn where the core puts it: inside the place of its parent object (a stack, a slot,
// the canvas while it flies or is dragged). In a stack that arranges its cards it lies where the stack's
// arrangement puts the card of its rank among the stack's cards; elsewhere at its own transform from the
// centre of that place. Clicks and drags go to the core's affordances; the core decides what they do and
// where the card ends up.
CardImage {
    id: card

    required property ImageItem item
    // The place of the table's canvas: where cards fly and are dragged, above everything.
    required property TablePlace canvas
    // The card's size when the core gives it none.
    property size cardSize: Qt.size(60, 84)
    property SceneItem dragged: null
    // The pointer's last place on the canvas during a drag.
    property point dragPoint

    readonly property TablePlace place: item.parentPlace
    readonly property bool flying: place === canvas
    readonly property var arranged: place && place.arrangement !== TablePlace.None
                                    ? (place.count, place.width, place.height, place.cardSize, item.siblingIndex,
                                       place.cardPlace(item))
                                    : null
    // A card inside an object that no place draws (a slot of a heap the core made) is drawn on the canvas
    // where the core composes it from the nearest place above.
    readonly property var world: place === null && item.active
                                 ? (item.position, item.rotation, item.scale, item.size, item.parentItem,
                                    canvas.width, canvas.height, Scene.placeRevision, Scene.placementOf(item))
                                 : null
    readonly property bool tinted: item.color.r < 0.99 || item.color.g < 0.99 || item.color.b < 0.99
    // The keyboard's focus is on this card, and the card the keyboard chose (held up a little).
    readonly property bool keyFocused: keyFocus.item !== null && keyFocus.item.text === item.name
    readonly property bool keyChosen: keyChoice.item !== null && keyChoice.item.text === item.name

    objectName: "Card-" + item.name
    // The card's name for the screen reader, told again when its face, tint, place or the focus changes.
    Accessible.role: Accessible.Button
    Accessible.name: (item.sprite, item.color, keyFocused, Scene.playableRevision, Scene.spokenName(item))
    Accessible.focused: keyFocused
    parent: place ?? canvas
    visible: item.active && (place !== null || world !== null)
    sprite: item.sprite
    width: arranged ? arranged.width : world && world.width > 0 ? world.width : item.size.width > 0 ? item.size.width : cardSize.width
    height: arranged ? arranged.height : world && world.height > 0 ? world.height : item.size.height > 0 ? item.size.height : cardSize.height
    x: arranged ? arranged.x : world ? world.x - width / 2 : (parent ? parent.width / 2 : 0) + item.position.x - width / 2
    y: arranged ? arranged.y : world ? world.y - height / 2 : (parent ? parent.height / 2 : 0) + item.position.y - height / 2
    rotation: arranged ? arranged.rotation : world ? world.rotation : item.rotation
    transform: [
        Scale {
            origin.x: card.width / 2
            origin.y: card.height / 2
            xScale: card.arranged ? 1 : card.world ? card.world.scale : card.item.scale.x
            yScale: card.arranged ? 1 : card.world ? card.world.scale : card.item.scale.y
        },
        Translate {
            y: card.keyChosen ? -card.height * 0.18 : 0
        }
    ]
    z: flying ? 1000 + item.siblingIndex : world ? 500 + (item.parentItem ? item.parentItem.siblingIndex : 0)
                                                 : arranged ? arranged.z : item.siblingIndex

    // The core's tint (selected and captured cards).
    Rectangle {
        anchors.fill: parent
        visible: card.tinted
        radius: width * 0.06
        color: Qt.rgba(card.item.color.r, card.item.color.g, card.item.color.b, 0.45)
        border.color: Qt.rgba(card.item.color.r, card.item.color.g, card.item.color.b, 1)
        border.width: Math.max(2, width * 0.04)
    }

    SceneLookup {
        id: keyFocus
        name: "CardFocusText"
    }
    SceneLookup {
        id: keyChoice
        name: "CardChosenText"
    }
    // The keyboard's focus: a white frame with a notch above the card, so that it shows on any tint.
    Rectangle {
        objectName: "KeyFocusFrame"
        visible: card.keyFocused
        anchors.fill: parent
        anchors.margins: -Math.max(3, card.width * 0.05)
        radius: card.width * 0.1
        color: "transparent"
        border.color: "#ffffff"
        border.width: Math.max(3, card.width * 0.05)
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.top
            text: "\u25BC"
            color: "#ffffff"
            font.pixelSize: Math.max(12, card.width * 0.22)
        }
    }

    // Only the card drawn on top takes the tap: the grab on press keeps it from the cards it covers, which
    // in a fan or a pile lie under the same point.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: card.item.pointerClick()
    }
    DragHandler {
        id: drag
        target: null
        onActiveChanged: {
            if (active) {
                card.dragPoint = card.canvas.mapFromItem(null, centroid.scenePosition)
                card.dragged = card.item.beginDrag()
                if (card.dragged)
                    card.dragged.dragTo(card.dragPoint)
            } else if (card.dragged) {
                const released = card.dragged
                card.dragged = null
                released.endDrag(Scene.placeAt(card.dragPoint, released))
            }
        }
        onCentroidChanged: {
            if (!active || !card.dragged)
                return
            card.dragPoint = card.canvas.mapFromItem(null, centroid.scenePosition)
            card.dragged.dragTo(card.dragPoint)
        }
    }
}
