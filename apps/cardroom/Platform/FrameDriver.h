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
// by the device's clock. On the real clock the window draws only when something changed (RequestDraw: the
// scene's items after a frame, a card in flight, the turn timer, input, an animation of the view), since
// drawing every frame keeps a software renderer busy; while nothing is drawn a timer runs the core's frames
// at a slower pace, so waits run out and the rooms are still served. A stepped driver moves the device's
// simulated clock on by one frame of FrameSeconds before each frame, however long the frame took, and asks
// for the next frame straight away: tests and scripts count frames, and they follow one another.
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
    // Something shown has changed: the window draws its next frame (and runs the core's frame before it).
    void RequestDraw();
    std::uint64_t DrawRequests() const { return _drawRequests; }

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
    std::uint64_t _drawRequests = 0;
    double _lastCoreSeconds = 0;
    double _maxCoreSeconds = 0;
};

}  // namespace cardroom
