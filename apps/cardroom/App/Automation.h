#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QQuickItem;
class QQuickWindow;
class QSocketNotifier;

namespace cardroom {

class AppRuntime;
class SceneItem;

// Drives the app through what it shows, for tests and scripts (`--automation`): commands come one per line
// and each is answered with one line once it is done, "ok" (with a value for `text`) or "error WHY". A
// command waits, frame by frame, until what it names is shown; it fails after a timeout (a minute's frames,
// so that a run on the stepped clock gives up at the same point however fast the machine is). Objects
// are named by paths of scene names, "Lobby/CreateRoomButton" (the first object of the first name, then the
// first descendant of each further name).
//
//   click PATH        a mouse click in the middle of the object as drawn, once it is enabled and has stayed
//                     where it is for a frame
//   type PATH TEXT    a click into the field, its text selected, TEXT typed and Return pressed
//   text PATH         answers "ok TEXT" with the text the object shows (a picture: its name)
//   wait PATH [TEXT]  until the object is shown (and shows TEXT)
//   shown PATH        answers at once, "ok true" or "ok false"
//   cards PATH        answers at once "ok N": the cards shown in the object and under it
//   frames N          after N more frames
//   autoplay on|off   on this device's turns, click the topmost clickable card of its own hand
//   shot FILE         a PNG of the window
//   state STATE       the platform reports the application active, inactive, hidden or suspended
//   quit              quits the app
//
// The mouse and keys are simulated on the window, so the QML decides what they reach, as with a person.
class Automation : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutFrames = 60 * 60;

    explicit Automation(AppRuntime& app, QObject* parent = nullptr);
    ~Automation() override;

    // Reads commands from standard input (Unix; elsewhere only Submit feeds it).
    void ReadStandardInput();
    // Queues one command line; its answer comes as `answered`.
    void Submit(const QString& line);
    // How many frames a command may wait for what it names.
    void SetTimeoutFrames(int frames) { _timeoutFrames = frames; }

signals:
    void answered(const QString& line);

private:
    struct Command {
        QStringList words;
        QString rest;  // everything after the second word, spaces kept (the text to type or wait for)
        int framesWaited = 0;
        int framesLeft = 0;
        QRectF lastPlace;  // where the object was drawn in the last frame tried
    };

    void OnFrame();
    void OnInput();
    // Tries the first queued command; true when it is done (answered).
    bool Try(Command& command);
    // The view of the command's object once it can be pressed and lies where it lay a frame ago.
    QQuickItem* Settled(Command& command);
    bool TryClick(Command& command);
    bool TryType(Command& command);
    bool TryText(Command& command);
    bool TryWait(Command& command);
    bool TryState(Command& command);
    void Autoplay();
    void Answer(const QString& line);

    SceneItem* Resolve(const QString& path) const;
    // The QML item that draws `item`, visible, or null.
    QQuickItem* Drawn(const SceneItem* item) const;
    void Click(QQuickItem& item);
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});

    AppRuntime& _app;
    std::deque<Command> _queue;
    std::unique_ptr<QSocketNotifier> _input;
    QByteArray _pendingInput;
    int _timeoutFrames = DefaultTimeoutFrames;
    bool _inFrame = false;
    bool _autoplay = false;
    // Frames to let pass after a tap before the next, so a tap the game does not take is not repeated in
    // every frame.
    static constexpr int AutoplayPauseFrames = 10;
    int _autoplayPause = 0;
    QElapsedTimer _sinceStart;
    qint64 _mouseTimestamp = 0;
};

}  // namespace cardroom
