import QtQuick
import Cardroom

// A picture element of the core's scene (avatar, flag, gift ...) by its sprite name, shown while active.
Picture {
    property ImageItem item

    visible: item !== null && item.active && name !== ""
    name: item ? item.sprite : ""
    opacity: item ? item.color.a : 1
}
