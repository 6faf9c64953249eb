import QtQuick
import Cardroom

// A heap of cards thrown on the table: the core gives each card a slot with its own offset and tilt, and
// every slot is placed here where the core put it, so the cards lie as the core laid them.
StackPlace {
    id: heap

    arrangement: TablePlace.None

    Repeater {
        model: heap.stack ? heap.stack.childItems : null
        TablePlace {
            required property SceneItem item
            objectName: heap.objectName + "-" + item.name + "-" + index
            required property int index
            target: item.kind === SceneItem.Card ? null : item
            width: heap.cardSize.width
            height: heap.cardSize.height
            x: heap.width / 2 + item.position.x - width / 2
            y: heap.height / 2 + item.position.y - height / 2
            rotation: item.rotation
            z: item.siblingIndex
        }
    }
}
