#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>

class QQuickWindow;

namespace cardroom {

class DeviceContext;

// Runs the device's frames in step with the window: one frame of the core (its frame hooks, which deliver
// the room service's events, then its frame tasks) before each rendered frame, on the GUI thread, timed
// by the device's clock. It asks the window for the next frame straight away, so waits and flights keep
// running while nothing on screen changes; while the window renders nothing (hidden, minimised) a timer
// keeps the frames going at a slower pace, so the rooms are still served. A stepped driver moves the device's
// simulated clock on by one frame of FrameSeconds before each frame, however long the frame took.
class FrameDriver : public QObject {
    Q_OBJECT
public:
    static constexpr double FrameSeconds = 1.0 / 60;

    // `stepSeconds`: the time a stepped driver's frame stands for.
    FrameDriver(DeviceContext& device, QQuickWindow& window, bool stepped = false,
                double stepSeconds = FrameSeconds, QObject* parent = nullptr);

    std::uint64_t Frames() const { return _frames; }
    // Seconds the core spent in the last frame and at most in any frame so far.
    double LastCoreSeconds() const { return _lastCoreSeconds; }
    double MaxCoreSeconds() const { return _maxCoreSeconds; }

    // One frame now, outside the window's rhythm (tests step the app this way).
    void RunFrame();
    // Frames only through RunFrame: neither a drawn frame nor the idle timer runs one. A test that steps the
    // app then makes every frame the device runs, however long the machine takes to draw.
    void SetManual(bool manual) { _manual = manual; }

signals:
    // After each frame of the core, when its changes are ready to be shown.
    void frameDone();

private:
    void OnWindowFrame();
    void OnIdleCheck();

    DeviceContext& _device;
    QPointer<QQuickWindow> _window;
    bool _stepped;
    double _stepSeconds;
    bool _manual = false;
    QTimer _idle;
    QElapsedTimer _sinceFrame;
    std::uint64_t _frames = 0;
    double _lastCoreSeconds = 0;
    double _maxCoreSeconds = 0;
};

}  // namespace cardroom
