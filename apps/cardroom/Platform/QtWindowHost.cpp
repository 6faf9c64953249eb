/*
 * Carries out window requests that have to wait for the right moment. Quitting is queued on the
 * event loop, and screenshot paths collect in a list until a frame has been swapped, when one
 * queued call saves them all and reports each by signal. The window is held by a QPointer, so
 * requests made after it is gone do not touch it.
 */
#include "QtWindowHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>

#include "App/QtText.h"
#include "Platform/DeviceContext.h"
#include "Platform/Log.h"

namespace cardroom {

QtWindowHost::QtWindowHost(DeviceContext& device, QQuickWindow& window) : _device(device), _window(&window) {
    connect(&window, &QQuickWindow::frameSwapped, this, &QtWindowHost::OnFrameSwapped);
    window.installEventFilter(this);
}

bool QtWindowHost::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == _window) {
        // The device is made current first, because the quit notice is a static call that takes no
        // device.
        DeviceScope scope(_device);
        Application::NotifyQuitting();
    }
    // The event is passed on, so the window still closes.
    return QObject::eventFilter(watched, event);
}

void QtWindowHost::Quit() {
    // Not inside the frame that asked: the frame finishes first.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtWindowHost::SetResolution(int width, int height) {
    if (_window && width > 0 && height > 0) _window->resize(width, height);
}

void QtWindowHost::CaptureScreenshot(const std::string& path) {
    _pending.push_back(FromUtf8(path));
    // An idle window draws nothing by itself; the update brings the frame swap that the waiting
    // path needs.
    if (_window) _window->update();
}

bool QtWindowHost::SaveScreenshot(QQuickWindow& window, const QString& path) {
    const QImage image = window.grabWindow();
    if (image.isNull()) return false;
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath())) return false;
    return image.save(file.absoluteFilePath(), "PNG");
}

void QtWindowHost::OnFrameSwapped() {
    if (_pending.empty() || !_window) return;
    // Grabbing renders the window again, which must not happen inside the frame being finished.
    QMetaObject::invokeMethod(
        this,
        [this, paths = std::move(_pending)] {
            for (const QString& path : paths) {
                // The window is checked again, since it may have gone while the call was queued.
                const bool saved = _window && SaveScreenshot(*_window, path);
                if (!saved)
                    _device.Log().Write(LogLevel::Error, "screenshot not saved: " + path.toStdString());
                emit screenshotSaved(path, saved);
            }
        },
        Qt::QueuedConnection);
    // A moved-from vector has no promised content; clearing it makes sure no path is saved twice.
    _pending.clear();
}

}  // namespace cardroom
