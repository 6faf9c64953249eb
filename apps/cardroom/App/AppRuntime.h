#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "AppOptions.h"

class QLockFile;
class QQmlApplicationEngine;
class QSettings;

namespace cardroom {

class BackKeyFilter;
class Demo;
class DeviceContext;
class DeviceScene;
class DeviceScope;
class FrameDriver;
class Pictures;
class QtWindowHost;
class RoomServerChoice;
class SceneBridge;

// The running app: the device (real clock, preferences in QSettings), its scene shown to QML, the QML
// engine with the main window, and the frame loop that runs the core once per rendered frame. The device
// is current on the GUI thread for as long as the app runs.
class AppRuntime : public QObject {
    Q_OBJECT
public:
    explicit AppRuntime(AppOptions options, QObject* parent = nullptr);
    ~AppRuntime() override;

    // Loads the main window and starts the frames; false when the QML cannot be loaded.
    bool Start();

    DeviceContext& Device() { return *_device; }
    SceneBridge& Scene() { return *_scene; }
    // The screens, tables and panels of the core that the window draws.
    DeviceScene& Screens() { return *_screens; }
    QQmlApplicationEngine& Engine() { return *_engine; }
    QQuickWindow* Window() const { return _window; }
    FrameDriver* Frames() const { return _frames.get(); }
    const AppOptions& Options() const { return _options; }

    // Saves what the window shows as a PNG file, making its folders as needed.
    bool SaveScreenshot(const QString& path);
    QtWindowHost* WindowHost() const { return _windowHost.get(); }
    // Where the rooms are served: the configured server, or this app or another on the loopback port.
    const RoomServerChoice& Rooms() const { return *_rooms; }

private:
    void InstallPlatform();
    void InstallAdvertising(const QSettings& settings);
    // Hidden or suspended: the app is about to stop, so the room controller pauses.
    void OnApplicationStateChanged(Qt::ApplicationState state);
    void ClaimIdentity();
    void ScreenshotAndQuit();

    std::unique_ptr<QTemporaryDir> _scratch;  // the settings of a run that must not touch the player's
    AppOptions _options;
    std::shared_ptr<RoomServerChoice> _rooms;  // before the device, whose room service connects through it
    std::unique_ptr<DeviceContext> _device;
    std::unique_ptr<DeviceScope> _scope;
    std::unique_ptr<QLockFile> _identityLock;  // held while this app uses the stored identity
    std::unique_ptr<SceneBridge> _scene;
    std::unique_ptr<DeviceScene> _screens;
    std::unique_ptr<Demo> _demo;
    std::unique_ptr<Pictures> _pictures;
    std::unique_ptr<QQmlApplicationEngine> _engine;  // after the bridge: QML lets go of the items first
    QPointer<QQuickWindow> _window;
    std::unique_ptr<FrameDriver> _frames;
    std::unique_ptr<BackKeyFilter> _backKey;
    std::shared_ptr<QtWindowHost> _windowHost;
    int _framesShown = 0;
};

}  // namespace cardroom
