#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "App/AppRuntime.h"
#include "Platform/DeviceContext.h"
#include "Platform/FrameDriver.h"

namespace cardroom::test {

inline QString ShotPath(const QString& name) {
    return QStringLiteral(CARDROOM_TEST_OUTPUT "/") + name;
}

// The app started on its own settings file, driven as a player drives it: the mouse on the window, the
// core's state read between frames, screenshots into the build folder.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions options;
        options.settingsFile = _dir.filePath(QStringLiteral("settings.ini"));
        options.roomPort = 0;  // tests running side by side each serve their own rooms
        Configure(options);
        app = std::make_unique<AppRuntime>(options);
        ASSERT_TRUE(app->Start());
        ASSERT_TRUE(RunUntil([] { return true; }, 5));
    }

    // Lets the app run on its real clock until the condition holds after a frame (false when the time is up).
    bool RunUntil(const std::function<bool()>& condition, double seconds) {
        QElapsedTimer clock;
        clock.start();
        QSignalSpy done(app->Frames(), &FrameDriver::frameDone);
        while (static_cast<double>(clock.elapsed()) < seconds * 1000) {
            done.wait(200);
            DeviceScope scope(app->Device());
            if (condition()) return true;
        }
        return false;
    }
    // What a test changes in the app's options before it starts.
    virtual void Configure(AppOptions&) {}

    QQuickItem* Item(const QString& objectName) const {
        return Find(app->Window()->contentItem(), objectName, false);
    }
    // The item of that name that is shown, where hidden ones share the name.
    QQuickItem* ShownItem(const QString& objectName) const {
        return Find(app->Window()->contentItem(), objectName, true);
    }
    static QQuickItem* Find(QQuickItem* item, const QString& objectName, bool shownOnly) {
        if (item->objectName() == objectName && (!shownOnly || item->isVisible())) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = Find(child, objectName, shownOnly)) return found;
        return nullptr;
    }
    // The middle of an item in window coordinates, where a click or a drag starts.
    static QPoint Middle(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Saves what the window shows once the last changes are drawn.
    void Shot(const QString& name) {
        QSignalSpy done(app->Frames(), &FrameDriver::frameDone);
        while (done.count() < 2 && done.wait(1000)) {
        }
        EXPECT_TRUE(app->SaveScreenshot(ShotPath(name))) << name.toStdString();
    }

    // A click in the middle of the item once it is shown and enabled.
    void Click(const QString& objectName) {
        QQuickItem* item = Item(objectName);
        ASSERT_NE(item, nullptr) << objectName.toStdString();
        ASSERT_TRUE(RunUntil([&] { return item->isVisible() && item->isEnabled(); }, 10))
            << objectName.toStdString();
        QTest::mouseClick(app->Window(), Qt::LeftButton, {}, Middle(item));
    }

    QTemporaryDir _dir;
    std::unique_ptr<AppRuntime> app;
};

}  // namespace cardroom::test
