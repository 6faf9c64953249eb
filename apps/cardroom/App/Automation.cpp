#include "Automation.h"

#include <qpa/qwindowsysteminterface.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedValueRollback>
#include <QSocketNotifier>
#include <QStyleHints>
#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "App/AppRuntime.h"
#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Cards/Clickable.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Platform/DeviceContext.h"
#include "Platform/FrameDriver.h"
#include "Platform/QtWindowHost.h"
#include "Scene/SceneBridge.h"
#include "Scene/SceneItem.h"

// Where QtGui takes a window system's mouse events (exported for test drivers); delivery is synchronous.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace cardroom {

namespace {

// The cards shown in an object and everything under it (a hand, a pile, a board).
int ShownCards(const SceneObject& object) {
    int cards = dynamic_cast<const Card*>(&object) != nullptr && object.ActiveInHierarchy();
    for (const SceneObject* child : object.Children()) cards += ShownCards(*child);
    return cards;
}

// The object that a QML item draws: the scene components name it in their `item` property.
SceneItem* ShownBy(const QQuickItem& view) {
    return qobject_cast<SceneItem*>(view.property("item").value<QObject*>());
}

QQuickItem* FindDrawn(QQuickItem& view, const SceneItem* item) {
    if (!view.isVisible()) return nullptr;
    if (ShownBy(view) == item && view.width() > 0 && view.height() > 0) return &view;
    for (QQuickItem* child : view.childItems())
        if (QQuickItem* found = FindDrawn(*child, item)) return found;
    return nullptr;
}

// A button answers only while the core lets it be pressed.
bool Pressable(const SceneItem& item, const QQuickItem& view) {
    const QVariant interactable = item.property("interactable");
    return item.active() && view.isEnabled() && (!interactable.isValid() || interactable.toBool());
}

// What a text, field or picture element shows: its text, or a picture's name.
QString ShownValue(const SceneItem& item) {
    const QVariant text = item.property("text");
    return text.isValid() ? text.toString() : item.property("sprite").toString();
}

}  // namespace

Automation::Automation(AppRuntime& app, QObject* parent) : QObject(parent), _app(app) {
    _sinceStart.start();
    connect(_app.Frames(), &FrameDriver::frameDone, this, &Automation::OnFrame);
}

Automation::~Automation() = default;

void Automation::ReadStandardInput() {
#ifdef Q_OS_UNIX
    _input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(_input.get(), &QSocketNotifier::activated, this, &Automation::OnInput);
    connect(this, &Automation::answered, this, [](const QString& line) {
        std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    });
#endif
}

void Automation::OnInput() {
#ifdef Q_OS_UNIX
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        // The driving process has gone: nobody is left to answer.
        _input->setEnabled(false);
        QCoreApplication::exit(0);
        return;
    }
    _pendingInput.append(buffer, static_cast<qsizetype>(got));
    qsizetype end = 0;
    while ((end = _pendingInput.indexOf('\n')) >= 0) {
        Submit(QString::fromUtf8(_pendingInput.left(end)).trimmed());
        _pendingInput.remove(0, end + 1);
    }
#endif
}

void Automation::Submit(const QString& line) {
    if (line.isEmpty()) return;
    Command command;
    command.words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qsizetype second = line.indexOf(QLatin1Char(' '), line.indexOf(QLatin1Char(' ')) + 1);
    if (command.words.size() > 2 && second > 0) command.rest = line.mid(second + 1);
    if (command.words.front() == QStringLiteral("frames") && command.words.size() > 1)
        command.framesLeft = command.words[1].toInt();
    _queue.push_back(std::move(command));
}

void Automation::OnFrame() {
    // A screenshot renders the window at once, which runs a frame inside this one.
    if (_inFrame) return;
    const QScopedValueRollback<bool> inFrame(_inFrame, true);
    if (_autoplay) Autoplay();
    // Commands that need nothing drawn run in the same frame, one after another.
    while (!_queue.empty()) {
        Command& command = _queue.front();
        if (!Try(command)) {
            if (++command.framesWaited <= _timeoutFrames) return;
            Answer(QStringLiteral("error timeout: ") + command.words.join(QLatin1Char(' ')));
        }
        _queue.pop_front();
    }
}

bool Automation::Try(Command& command) {
    const QString& verb = command.words.front();
    if (verb == QStringLiteral("click") && command.words.size() == 2) return TryClick(command);
    if (verb == QStringLiteral("type") && command.words.size() >= 2) return TryType(command);
    if (verb == QStringLiteral("text") && command.words.size() == 2) return TryText(command);
    if (verb == QStringLiteral("wait") && command.words.size() >= 2) return TryWait(command);
    if (verb == QStringLiteral("shown") && command.words.size() == 2) {
        const SceneItem* item = Resolve(command.words[1]);
        Answer(item && item->active() && Drawn(item) ? QStringLiteral("ok true")
                                                     : QStringLiteral("ok false"));
        return true;
    }
    if (verb == QStringLiteral("cards") && command.words.size() == 2) {
        const SceneItem* item = Resolve(command.words[1]);
        Answer(QStringLiteral("ok %1").arg(item && item->Object() ? ShownCards(*item->Object()) : 0));
        return true;
    }
    if (verb == QStringLiteral("frames")) {
        if (--command.framesLeft > 0) return false;
        Answer(QStringLiteral("ok"));
        return true;
    }
    if (verb == QStringLiteral("autoplay") && command.words.size() == 2) {
        _autoplay = command.words[1] == QStringLiteral("on");
        Answer(QStringLiteral("ok"));
        return true;
    }
    if (verb == QStringLiteral("shot") && command.words.size() == 2) {
        Answer(_app.SaveScreenshot(command.words[1]) ? QStringLiteral("ok")
                                                     : QStringLiteral("error not saved"));
        return true;
    }
    if (verb == QStringLiteral("state") && command.words.size() == 2) return TryState(command);
    if (verb == QStringLiteral("quit")) {
        Answer(QStringLiteral("ok"));
        QCoreApplication::exit(0);
        return true;
    }
    Answer(QStringLiteral("error unknown command: ") + command.words.join(QLatin1Char(' ')));
    return true;
}

QQuickItem* Automation::Settled(Command& command) {
    SceneItem* item = Resolve(command.words[1]);
    QQuickItem* view = item ? Drawn(item) : nullptr;
    if (!view || !Pressable(*item, *view)) return nullptr;
    // A person aims at what the last frame showed: an item still being laid out or moving is not hit yet.
    const QRectF place = view->mapRectToScene(view->boundingRect());
    const bool still = command.lastPlace == place;
    command.lastPlace = place;
    return still ? view : nullptr;
}

bool Automation::TryClick(Command& command) {
    QQuickItem* view = Settled(command);
    if (!view) return false;
    Click(*view);
    Answer(QStringLiteral("ok"));
    return true;
}

bool Automation::TryType(Command& command) {
    QQuickItem* view = Settled(command);
    if (!view) return false;
    Click(*view);
    Key(Qt::Key_A, Qt::ControlModifier);  // the typed text replaces what the field held
    // One key per character, a character beyond the first plane (an emoji) being a pair of UTF-16 units.
    const QString& text = command.rest;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        Key(0, Qt::NoModifier, text.mid(i, units));
        i += units - 1;
    }
    Key(Qt::Key_Return);
    Answer(QStringLiteral("ok"));
    return true;
}

bool Automation::TryState(Command& command) {
    static const std::pair<const char*, Qt::ApplicationState> states[] = {
        {"active", Qt::ApplicationActive},
        {"inactive", Qt::ApplicationInactive},
        {"hidden", Qt::ApplicationHidden},
        {"suspended", Qt::ApplicationSuspended}};
    for (const auto& [name, state] : states) {
        if (command.words[1] != QLatin1String(name)) continue;
        // As the platform reports it: through the window system's queue, delivered before the answer.
        QWindowSystemInterface::handleApplicationStateChanged<QWindowSystemInterface::SynchronousDelivery>(
            state);
        Answer(QStringLiteral("ok"));
        return true;
    }
    Answer(QStringLiteral("error unknown state: ") + command.words[1]);
    return true;
}

bool Automation::TryText(Command& command) {
    SceneItem* item = Resolve(command.words[1]);
    if (!item || !item->active() || !Drawn(item)) return false;
    Answer(QStringLiteral("ok ") + ShownValue(*item));
    return true;
}

bool Automation::TryWait(Command& command) {
    SceneItem* item = Resolve(command.words[1]);
    if (!item || !item->active() || !Drawn(item)) return false;
    if (command.words.size() > 2 && ShownValue(*item) != command.rest) return false;
    Answer(QStringLiteral("ok"));
    return true;
}

// A person whose turn it is taps a card of the hand; the topmost one is the one wholly in view.
void Automation::Autoplay() {
    if (_autoplayPause > 0) {
        --_autoplayPause;
        return;
    }
    DeviceScope scope(_app.Device());
    Player* me = Rum::Me();
    if (!me || !me->Hand) return;
    Card* top = nullptr;
    for (Card* card : me->Hand->Cards) {
        const Clickable* click = card->GetBehaviour<Clickable>();
        if (click && click->OnClickCb) top = card;
    }
    if (!top) return;
    if (QQuickItem* view = Drawn(_app.Scene().ItemFor(top))) {
        Click(*view);
        _autoplayPause = AutoplayPauseFrames;
    }
}

void Automation::Answer(const QString& line) {
    emit answered(line);
}

SceneItem* Automation::Resolve(const QString& path) const {
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty()) return nullptr;
    SceneItem* item = _app.Scene().find(names.front());
    for (qsizetype i = 1; item && i < names.size(); ++i) item = item->child(names[i]);
    return item;
}

QQuickItem* Automation::Drawn(const SceneItem* item) const {
    QQuickWindow* window = _app.Window();
    if (!window || !item) return nullptr;
    return FindDrawn(*window->contentItem(), item);
}

void Automation::Click(QQuickItem& item) {
    QQuickWindow& window = *_app.Window();
    const QPointF at = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
    const QPointF global = window.mapToGlobal(at);
    // The clicks go through the window system's input path, as a real pointer's do (pointer handlers keep
    // their state there); each one far enough after the last that no two make a double click.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    _mouseTimestamp = std::max(_mouseTimestamp + interval + 1, _sinceStart.elapsed());
    const auto timestamp = static_cast<int>(_mouseTimestamp);
    qt_handleMouseEvent(&window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp);
    qt_handleMouseEvent(&window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, timestamp + 1);
}

void Automation::Key(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QQuickWindow& window = *_app.Window();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QGuiApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QGuiApplication::sendEvent(&window, &release);
}

}  // namespace cardroom
