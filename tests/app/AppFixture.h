#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "App/AppRuntime.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "Platform/DeviceContext.h"
#include "Platform/FrameDriver.h"
#include "RoomService/RoomService.h"

namespace cardroom::test {

inline QString ShotPath(const QString& name) {
    return QStringLiteral(CARDROOM_TEST_OUTPUT "/") + name;
}

// The frames of the stepped clock in that many seconds of the device's time.
constexpr int FramesIn(double seconds) {
    return static_cast<int>(seconds / FrameDriver::FrameSeconds + 0.5);
}

// Steps a started app on its stepped clock and drives it as a player does: the mouse on the window, the
// core's state read between frames. The tests count frames, never wall time: a frame of the core advances
// the device's clock by one step however long the machine takes to draw it.
class AppDriver {
public:
    static constexpr int DrawEvery = 10;

    AppDriver() = default;
    explicit AppDriver(AppRuntime& app) : _driven(&app) {}

    // One frame of the core. The window draws every DrawEvery frames and whenever the test looks at it
    // (Drawn), as a slow screen would: drawing is what costs, and the frames in between need none.
    void Frame() {
        _driven->Frames()->RunFrame();
        if (++_sinceDrawn == DrawEvery) Drawn();
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Runs frames until the condition holds after one, with the device current while it is asked; false
    // when it still does not after `frames` frames.
    bool FramesUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            DeviceScope scope(_driven->Device());
            if (condition()) return true;
        }
        return false;
    }
    // Processes the app's events until the condition holds, for at most `rounds` rounds. Each round waits
    // for the next event, which comes soon: the window's update request, or the idle frame at the latest.
    static bool EventsUntil(const std::function<bool()>& condition, int rounds = 1000) {
        for (int round = 0; round < rounds; ++round) {
            if (condition()) return true;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return condition();
    }
    // Lets the window lay out and draw what the last frames changed, so that what the mouse aims at lies
    // where it is shown; false when it draws nothing.
    bool Drawn() {
        _sinceDrawn = 0;
        QSignalSpy swapped(_driven->Window(), &QQuickWindow::frameSwapped);
        _driven->Window()->update();
        const bool drawn = EventsUntil([&] { return !swapped.isEmpty(); });
        // Outside an event loop, the items let go of since the last look are deleted only when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return drawn;
    }

    QQuickItem* Item(const QString& objectName) const {
        return Find(_driven->Window()->contentItem(), objectName, false);
    }
    // The item of that name that is shown, where hidden ones share the name.
    QQuickItem* ShownItem(const QString& objectName) const {
        return Find(_driven->Window()->contentItem(), objectName, true);
    }
    // Walks the visual tree: items made by a Repeater are not QObject children of the window.
    static QQuickItem* Find(QQuickItem* item, const QString& objectName, bool shownOnly) {
        if (item->objectName() == objectName && (!shownOnly || item->isVisible())) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = Find(child, objectName, shownOnly)) return found;
        return nullptr;
    }
    // A point of an item (0..1 of its width and height) in window coordinates.
    static QPoint At(QQuickItem* item, double fx = 0.5, double fy = 0.5) {
        return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
    }
    static QPoint Middle(QQuickItem* item) { return At(item); }

    // A click on a point of the item as it is drawn.
    void Click(QQuickItem* item, double fx = 0.5, double fy = 0.5) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(Drawn());
        QTest::mouseClick(_driven->Window(), Qt::LeftButton, {}, At(item, fx, fy));
    }
    // A click in the middle of the named item once it is shown and enabled.
    void Click(const QString& objectName) {
        QQuickItem* item = Item(objectName);
        ASSERT_NE(item, nullptr) << objectName.toStdString();
        ASSERT_TRUE(FramesUntil([&] { return item->isVisible() && item->isEnabled(); }, FramesIn(10)))
            << objectName.toStdString();
        Click(item);
    }
    // A card of a fan is covered on its right by the next one: it is taken by its left part.
    void ClickCard(QQuickItem* card) { Click(card, 0.22, 0.5); }
    // A drag of the mouse from one point of the window to another in steps, a frame after each;
    // `atStep` sees the step just taken.
    void Drag(QPoint from, QPoint to, int steps = 10, const std::function<void(int)>& atStep = {}) {
        ASSERT_TRUE(Drawn());
        QTest::mousePress(_driven->Window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(_driven->Window(), from + (to - from) * step / steps);
            Frame();
            if (atStep) atStep(step);
        }
        QTest::mouseRelease(_driven->Window(), Qt::LeftButton, {}, to);
    }
    // A card of a fan dragged by its left part onto the middle of the target.
    void DragCard(QQuickItem* card, QQuickItem* target) {
        ASSERT_NE(card, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(Drawn());
        Drag(At(card, 0.22, 0.5), At(target));
    }
    // Saves what the window shows once the last changes are laid out and drawn.
    void Shot(const QString& name) {
        EXPECT_TRUE(Drawn() && Drawn()) << name.toStdString();
        EXPECT_TRUE(_driven->SaveScreenshot(ShotPath(name))) << name.toStdString();
    }

    // The screen as it is now, upright on a phone (450x800) and on a laptop (1280x800), as
    // "<name>-<width>x<height>.png"; the window gets its size back afterwards.
    void ShotBothSizes(const QString& name) {
        const QSize before = _driven->Window()->size();
        for (const QSize size : {QSize(450, 800), QSize(1280, 800)}) {
            _driven->Window()->resize(size);
            RunFrames(2);
            Shot(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        }
        _driven->Window()->resize(before);
        RunFrames(2);
    }

protected:
    void Drive(AppRuntime& app) { _driven = &app; }

private:
    AppRuntime* _driven = nullptr;
    int _sinceDrawn = 0;
};

// The app started on its own settings file and its stepped clock, driven as a player drives it.
class AppFixture : public ::testing::Test, public AppDriver {
protected:
    void SetUp() override {
        AppOptions options;
        options.settingsFile = _dir.filePath(QStringLiteral("settings.ini"));
        options.roomPort = 0;  // tests running side by side each serve their own rooms
        options.clock = AppClock::Stepped;
        options.randomSeed = 1;  // the same deals in every run
        // An interstitial after a game would cover what the test plays next; its own tests turn it on.
        options.advertising.network = QStringLiteral("off");
        Configure(options);
        app = std::make_unique<AppRuntime>(options);
        ASSERT_TRUE(app->Start());
        // Only the test's frames move the device on: a frame drawn, or a slow draw under load, adds none.
        app->Frames()->SetManual(true);
        Drive(*app);
        ASSERT_TRUE(Drawn());
    }
    // What a test changes in the app's options before it starts.
    virtual void Configure(AppOptions&) {}

    // An offline room of the game at the fast speed, entered the way the lobby enters it.
    void EnterOffline(GameName game, PropertyTable properties, int seats) {
        {
            DeviceScope scope(app->Device());
            RoomService& room = RoomService::Instance();
            room.SetOfflineMode(true);
            RoomOptions options;
            options.maxPlayers = seats;
            options.initialProperties = std::move(properties);
            options.initialProperties.Set("game", static_cast<std::int32_t>(game));
            options.initialProperties.Set("speed", 1);
            for (int seat = 0; seat < seats; ++seat)
                options.initialProperties.Set(Player::PropId(seat), PropertyValue{});
            ASSERT_TRUE(room.CreateRoom(std::nullopt, std::move(options)));
        }
        ASSERT_TRUE(FramesUntil([] { return RoomService::Instance().InRoom(); }, FramesIn(30)));
        {
            DeviceScope scope(app->Device());
            Screens::Instance()->SwitchToRoom();
        }
        ASSERT_TRUE(FramesUntil(
            [seats] {
                return static_cast<int>(Rum::Players().size()) == seats && Rum::Me() && Rum::Me()->Hand;
            },
            FramesIn(60)));
    }

    QTemporaryDir _dir;
    std::unique_ptr<AppRuntime> app;
};

}  // namespace cardroom::test
