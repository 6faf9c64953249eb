#include "FrameDriver.h"

#include <QQuickWindow>
#include <algorithm>
#include <exception>
#include <string>

#include "Platform/DeviceContext.h"
#include "Platform/Log.h"

namespace cardroom {

namespace {
// With no rendered frame for this long the idle timer takes over.
constexpr int IdleAfterMs = 100;
constexpr int IdleFrameMs = 50;
}  // namespace

FrameDriver::FrameDriver(DeviceContext& device, QQuickWindow& window, bool stepped, double stepSeconds,
                         QObject* parent)
    : QObject(parent), _device(device), _window(&window), _stepped(stepped), _stepSeconds(stepSeconds) {
    // afterAnimating comes on the GUI thread once per frame, before the scene is synchronised for rendering:
    // what the core changes in its frame is drawn in that same frame.
    connect(&window, &QQuickWindow::afterAnimating, this, &FrameDriver::OnWindowFrame);
    connect(&_idle, &QTimer::timeout, this, &FrameDriver::OnIdleCheck);
    _idle.start(IdleFrameMs);
    _sinceFrame.start();
    window.update();
}

void FrameDriver::RunFrame() {
    QElapsedTimer spent;
    spent.start();
    try {
        if (_stepped)
            _device.Advance(_stepSeconds);
        else
            _device.RunFrame();
    } catch (const std::exception& e) {
        // A fault in one frame's logic is logged and the app goes on with the next frame.
        _device.Log().Write(LogLevel::Error, std::string("frame failed: ") + e.what());
    }
    _lastCoreSeconds = static_cast<double>(spent.nsecsElapsed()) * 1e-9;
    _maxCoreSeconds = std::max(_maxCoreSeconds, _lastCoreSeconds);
    ++_frames;
    _sinceFrame.restart();
    emit frameDone();
}

void FrameDriver::RequestDraw() {
    ++_drawRequests;
    if (_window && _window->isExposed()) _window->update();
}

void FrameDriver::OnWindowFrame() {
    if (_manual) return;
    RunFrame();
    if (_stepped && _window) _window->update();
}

void FrameDriver::OnIdleCheck() {
    if (_manual || _sinceFrame.elapsed() < IdleAfterMs) return;
    RunFrame();
    if (_stepped && _window && _window->isExposed()) _window->update();
}

}  // namespace cardroom
