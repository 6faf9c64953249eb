import QtQuick
import QtQuick.Controls
import Cardroom

// A choice among texts of the core's scene; the core keeps the chosen index.
ComboBox {
    id: dropdown

    property DropdownItem item

    visible: item !== null && item.active
    model: item ? item.options : []
    currentIndex: item ? item.value : -1
    onActivated: index => dropdown.item.select(index)
}
