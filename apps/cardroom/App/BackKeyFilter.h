#pragma once

#include <QObject>

namespace cardroom {

class DeviceContext;

// Hands Escape (and Android's back key) to the device's key input, whatever item has the focus; the core's
// back-key behaviours decide what the press does in the next frame.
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
