#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <vector>

#include "Platform/Application.h"
#include "Platform/ScreenService.h"

namespace cardroom {

class DeviceContext;

// What the logic asks of the window: quitting the application, its size, and screenshots. A screenshot is
// taken after the frame that asked for it has been drawn. Closing the window tells the device it quits.
class QtWindowHost final : public QObject, public ApplicationHost, public ScreenHost {
    Q_OBJECT
public:
    QtWindowHost(DeviceContext& device, QQuickWindow& window);

    void Quit() override;
    void SetResolution(int width, int height) override;
    void CaptureScreenshot(const std::string& path) override;

    // Saves what the window shows as a PNG file, making its folders.
    static bool SaveScreenshot(QQuickWindow& window, const QString& path);

signals:
    void screenshotSaved(const QString& path, bool saved);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFrameSwapped();

    DeviceContext& _device;
    QPointer<QQuickWindow> _window;
    std::vector<QString> _pending;
};

}  // namespace cardroom
