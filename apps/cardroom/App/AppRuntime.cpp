#include "AppRuntime.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>

#include "App/BackKeyFilter.h"
#include "App/EngineSingleton.h"
#include "App/RoomServerChoice.h"
#include "Cards/CardLayout.h"
#include "Catalogue/Demo.h"
#include "Catalogue/DeviceScene.h"
#include "Core/Rum.h"
#include "Pictures/Pictures.h"
#include "Platform/Application.h"
#include "Platform/Audio.h"
#include "Platform/Clock.h"
#include "Platform/DeviceContext.h"
#include "Platform/DeviceLanguage.h"
#include "Platform/FrameDriver.h"
#include "Platform/Log.h"
#include "Platform/Preferences.h"
#include "Platform/QtAudio.h"
#include "Platform/QtDeviceLanguage.h"
#include "Platform/QtPreferences.h"
#include "Platform/QtWindowHost.h"
#include "Platform/ScreenService.h"
#include "RoomService/RoomService.h"
#include "Scene/QtCardLayout.h"
#include "Scene/SceneBridge.h"

namespace cardroom {

namespace {

// The frames to wait before the screenshot of `--screenshot`: the first shows the lobby, the next ones are
// sure to have every picture in place.
constexpr int ScreenshotAfterFrames = 3;

std::unique_ptr<PreferencesStore> MakePreferences(const AppOptions& options) {
    if (options.settingsFile.isEmpty()) return std::make_unique<QtPreferences>();
    return std::make_unique<QtPreferences>(options.settingsFile);
}

}  // namespace

AppRuntime::AppRuntime(AppOptions options, QObject* parent) : QObject(parent), _options(std::move(options)) {
    if (!_options.storeScreenshots.isEmpty() && _options.settingsFile.isEmpty()) {
        // The shots change the language, the avatar and the chosen game: not in the player's own settings.
        _scratch = std::make_unique<QTemporaryDir>();
        _options.settingsFile = _scratch->filePath(QStringLiteral("settings.ini"));
    }
    DeviceContext::Options device;
    device.name = "app";
    // A stepped device keeps the simulated clock its context makes; the frame driver advances it.
    if (_options.clock == AppClock::Real) device.clock = std::make_unique<RealClock>();
    device.preferences = MakePreferences(_options);
    device.randomSeed = _options.randomSeed;
    _device = std::make_unique<DeviceContext>(std::move(device));
    _scope = std::make_unique<DeviceScope>(*_device);
    Audio::SetService(std::make_shared<QtAudioService>());
    DeviceLanguage::SetSource(std::make_shared<QtDeviceLanguage>());
    _rooms = std::make_shared<RoomServerChoice>(RoomServerChoice::Configured(_options.server.toStdString()),
                                                _options.roomPort);
    RoomService::Of(*_device).SetConnectors(_rooms->Connectors(_rooms));
    ClaimIdentity();
    CardLayout::Set(std::make_shared<QtCardLayout>());
    _scene = std::make_unique<SceneBridge>(*_device);
    const auto settings = _options.settingsFile.isEmpty()
                              ? std::make_unique<QSettings>()
                              : std::make_unique<QSettings>(_options.settingsFile, QSettings::IniFormat);
    QString error;
    // Before the scene, whose lobby writes the first analytics line as it is made.
    if (!_options.advertising.InstallAnalytics(*settings, error)) Log::Warning(error.toStdString());
    _screens = std::make_unique<DeviceScene>();
    InstallAdvertising(*settings);
    _screens->Start();
    if (!_options.storeScreenshots.isEmpty()) {
        _demo = std::make_unique<Demo>(_screens->Lobby,
                                       QDir(_options.storeScreenshots).absolutePath().toStdString());
        _demo->SetParent(&_screens->Root);
    }
    _pictures = std::make_unique<Pictures>();
    _engine = std::make_unique<QQmlApplicationEngine>();
    EngineSingleton<SceneBridge>::Provide(*_engine, *_scene);
    EngineSingleton<Pictures>::Provide(*_engine, *_pictures);
}

AppRuntime::~AppRuntime() {
    Application::SetHost(nullptr);
    Screen::SetHost(nullptr);
    _frames.reset();
    _engine.reset();
    _demo.reset();
    // The network shows on the scene's panel, which goes next.
    AdMob::SetNetwork(nullptr);
    _screens.reset();
    _pictures.reset();
    _scene.reset();
    _scope.reset();
    _device.reset();
}

// An app that is started again takes up the identity its last run had, with that identity's resume token, so
// that a place a room holds for it (a game it dropped out of) is its own again. Two apps on one settings
// profile must not use one identity (the second would take the first one's connection over): the one that
// finds it taken makes an identity of its own.
void AppRuntime::ClaimIdentity() {
    PreferencesStore& stored = _device->Preferences();
    const QString id = QString::fromStdString(stored.GetString(RoomService::PrefsTokenIdentity, {}));
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z-]{1,64}$"));
    if (!plain.match(id).hasMatch() || stored.GetString(RoomService::PrefsResumeToken, {}).empty()) return;
    const QString settings = _options.settingsFile.isEmpty() ? QSettings().fileName() : _options.settingsFile;
    const QDir folder = QFileInfo(settings).absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath())) return;
    auto lock = std::make_unique<QLockFile>(
        folder.filePath(QStringLiteral("cardroom-") + id + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);  // only a lock whose app has gone is stale
    if (!lock->tryLock(0)) return;
    _identityLock = std::move(lock);
    RoomService::Of(*_device).SetLocalPlayerName(id.toStdString());
}

bool AppRuntime::Start() {
    _engine->setInitialProperties({{QStringLiteral("width"), _options.windowSize.width()},
                                   {QStringLiteral("height"), _options.windowSize.height()}});
    _engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Cardroom/Main.qml")));
    if (_engine->rootObjects().isEmpty()) return false;
    _window = qobject_cast<QQuickWindow*>(_engine->rootObjects().front());
    if (!_window) return false;
    _frames = std::make_unique<FrameDriver>(*_device, *_window, _options.clock == AppClock::Stepped,
                                            _options.frameSeconds);
    connect(_frames.get(), &FrameDriver::frameDone, _scene.get(), &SceneBridge::Flush);
    connect(_scene.get(), &SceneBridge::changed, _frames.get(), &FrameDriver::RequestDraw);
    InstallPlatform();
    if (!_options.screenshot.isEmpty())
        connect(_window, &QQuickWindow::frameSwapped, this, [this] {
            if (++_framesShown == ScreenshotAfterFrames) ScreenshotAndQuit();
        });
    return true;
}

void AppRuntime::InstallPlatform() {
    _backKey = std::make_unique<BackKeyFilter>(*_device);
    _window->installEventFilter(_backKey.get());
    // A phone stops the app soon after it leaves the screen: the master client hands its room over first.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AppRuntime::OnApplicationStateChanged);
    _windowHost = std::make_shared<QtWindowHost>(*_device, *_window);
    Application::SetHost(_windowHost);
    Screen::SetHost(_windowHost);
}

void AppRuntime::InstallAdvertising(const QSettings& settings) {
    // A generator of its own: the device's generator deals the rooms, and advertising must not change the
    // deals.
    const auto seed =
        _options.randomSeed.value_or(static_cast<std::int32_t>(QDateTime::currentMSecsSinceEpoch()));
    QString error;
    if (!_options.advertising.InstallNetwork(settings, _screens->Interstitial, seed, error))
        Log::Warning(error.toStdString());
}

void AppRuntime::OnApplicationStateChanged(Qt::ApplicationState state) {
    const bool paused = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    if (!paused && state != Qt::ApplicationActive) return;  // inactive: still on screen, only unfocused
    DeviceScope scope(*_device);
    if (Rum* rum = Rum::Instance()) rum->OnApplicationPause(paused);
}

bool AppRuntime::SaveScreenshot(const QString& path) {
    return _window && QtWindowHost::SaveScreenshot(*_window, path);
}

void AppRuntime::ScreenshotAndQuit() {
    connect(_windowHost.get(), &QtWindowHost::screenshotSaved, this,
            [](const QString&, bool saved) { QCoreApplication::exit(saved ? 0 : 1); });
    _windowHost->CaptureScreenshot(_options.screenshot.toStdString());
}

}  // namespace cardroom
