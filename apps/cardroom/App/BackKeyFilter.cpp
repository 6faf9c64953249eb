#include "BackKeyFilter.h"

#include <QKeyEvent>

#include "Platform/DeviceContext.h"
#include "Platform/Input.h"

namespace cardroom {

BackKeyFilter::BackKeyFilter(DeviceContext& device, QObject* parent) : QObject(parent), _device(device) {}

bool BackKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back) && !key->isAutoRepeat()) {
            DeviceScope scope(_device);
            Input::Press(Key::Escape);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace cardroom
