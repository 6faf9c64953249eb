#pragma once

#include <QObject>

namespace cardroom {

class DeviceContext;

// Hands Escape (and Android's back key) to the device's key input, whatever item has the focus; the core's
// back-key behaviours decide what the press does in the next frame. The table's keys (the arrows, Space,
// Enter, 1 to 4) go there too, except Space, Enter and the digits while a control that Tab reached has the
// keys (its "ownsKeys" is true): then they are the control's, until an arrow brings the keys back to the
// cards.
class BackKeyFilter final : public QObject {
    Q_OBJECT
public:
    BackKeyFilter(DeviceContext& device, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DeviceContext& _device;
};

}  // namespace cardroom
