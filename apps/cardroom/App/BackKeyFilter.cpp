/*
 * Sees each event before the object it is installed on does. A press with a meaning at the table
 * is copied into the core's input, and the Qt event then goes on to QML unchanged, so both may act
 * on it.
 */
#include "BackKeyFilter.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <optional>
#include <utility>

#include "Platform/DeviceContext.h"
#include "Platform/Input.h"

namespace cardroom {

BackKeyFilter::BackKeyFilter(DeviceContext& device, QObject* parent) : QObject(parent), _device(device) {}

namespace {

// Return and the keypad's Enter both become Play; a key outside the table gives nullopt, and the
// core hears nothing of it.
std::optional<Key> TableKey(int key) {
    static constexpr std::pair<int, Key> keys[] = {
        {Qt::Key_Left, Key::Left},  {Qt::Key_Right, Key::Right},  {Qt::Key_Up, Key::Up},
        {Qt::Key_Down, Key::Down},  {Qt::Key_Space, Key::Select}, {Qt::Key_Return, Key::Play},
        {Qt::Key_Enter, Key::Play}, {Qt::Key_1, Key::Choice1},    {Qt::Key_2, Key::Choice2},
        {Qt::Key_3, Key::Choice3},  {Qt::Key_4, Key::Choice4}};
    for (const auto& [qt, table] : keys)
        if (qt == key) return table;
    return std::nullopt;
}

bool IsArrow(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

}  // namespace

bool BackKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Holding a key down sends repeated presses; only the first reaches the core.
    if (key->isAutoRepeat()) return QObject::eventFilter(watched, event);
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back) {
        DeviceScope scope(_device);
        Input::Press(Key::Escape);
    } else if (const auto table = TableKey(key->key())) {
        const auto* window = qobject_cast<QQuickWindow*>(watched);
        QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
        const bool owned = focused && focused->property("ownsKeys").toBool();
        // An arrow brings the keys back from a control to the cards.
        if (owned && IsArrow(*table)) focused->setFocus(false);
        // While a control owns the keys, Left has just cleared its focus and still moves among the
        // cards in the same press, whereas Space is left to the control.
        if (IsArrow(*table) || !owned) {
            DeviceScope scope(_device);
            Input::Press(*table);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace cardroom
