/*
 * Runs the app runtime with its real QML window and checks that window and core work together:
 * frames, clock, drawn items, key input, screenshots, language, quitting and stored settings. A
 * test builds its options and constructs the runtime from them, and all but the settings test then
 * start it. After that the test lets frames or events pass through an AppDriver, because what the
 * core changes shows in the window only once a frame is drawn. Results are read from both sides,
 * as core state and as QML items or saved images.
 */
#include "App/AppRuntime.h"

#include <gtest/gtest.h>

#include "AppFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/Application.h"
#include "Platform/DeviceContext.h"
#include "Platform/DeviceLanguage.h"
#include "Platform/FrameDriver.h"
#include "Platform/FrameScheduler.h"
#include "Platform/Input.h"
#include "Platform/Preferences.h"
#include "Platform/QtDeviceLanguage.h"
#include "Platform/QtWindowHost.h"
#include "Platform/ScreenService.h"
#include "UI/ConfirmDialog.h"
#include "UI/SharedDialogs.h"

namespace cardroom {
namespace {

using test::AppDriver;
using test::ShotPath;

class AppWindowTest : public ::testing::Test {
protected:
    // Every call names the same settings file, so two runtimes made one after the other in a test
    // share their settings.
    AppOptions Options() {
        AppOptions options;
        options.settingsFile = _dir.filePath(QStringLiteral("settings.ini"));
        options.roomPort = 0;  // tests running side by side each serve their own rooms
        return options;
    }
    // Lets the window draw `frames` more frames, each after a frame of the core.
    static bool RunFrames(AppRuntime& app, int frames) {
        AppDriver driver(app);
        // Stops at the first frame that is not drawn, so a stalled window fails the caller's
        // assertion.
        for (int i = 0; i < frames; ++i)
            if (!driver.Drawn()) return false;
        return true;
    }
    static QQuickItem* Item(AppRuntime& app, const char* objectName) {
        return AppDriver(app).Item(QString::fromUtf8(objectName));
    }
    // Belongs to the fixture and so outlives the runtimes local to a test body; the folder is
    // removed with the fixture.
    QTemporaryDir _dir;
};

TEST_F(AppWindowTest, StartsWithTheLobbyAndRunsTheCoreOncePerFrame) {
    AppRuntime app(Options());
    ASSERT_TRUE(app.Start());
    ASSERT_NE(app.Window(), nullptr);
    EXPECT_EQ(app.Window()->size(), QSize(800, 450));
    // Swaps made before the spy exists are not counted, which can only lower the count and so
    // cannot break the upper bound checked below.
    QSignalSpy swapped(app.Window(), &QQuickWindow::frameSwapped);
    ASSERT_TRUE(RunFrames(app, 5));
    EXPECT_NE(Item(app, "LobbyScreen"), nullptr);
    EXPECT_GE(app.Device().Scheduler().FrameCount(), 5u);
    // Every rendered frame was preceded by a frame of the core.
    EXPECT_LE(swapped.count(), static_cast<int>(app.Frames()->Frames()));
    EXPECT_GT(app.Device().GetClock().Now(), 0);  // the real clock moves
}

TEST_F(AppWindowTest, OnTheSteppedClockEveryFrameOfTheCoreAdvancesTheDevicesTimeByOneStep) {
    AppOptions options = Options();
    options.clock = AppClock::Stepped;
    AppRuntime app(options);
    ASSERT_TRUE(app.Start());
    AppDriver driver(app);
    // Frames the test runs and frames the window draws count alike.
    driver.RunFrames(30);
    ASSERT_TRUE(RunFrames(app, 3));
    const std::uint64_t frames = app.Frames()->Frames();
    EXPECT_GE(frames, 33u);
    // With exactly 33 frames the clock would read 33 times FrameSeconds; the tolerance allows for
    // rounding in the sum.
    EXPECT_NEAR(app.Device().GetClock().Now(), static_cast<double>(frames) * FrameDriver::FrameSeconds, 1e-9);
}

TEST_F(AppWindowTest, ACardFaceRendersAndTheScreenshotIsSaved) {
    AppRuntime app(Options());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(RunFrames(app, 3));
    QQuickItem* ace = Item(app, "LobbyCard-card-2-12");  // the Ace of Hearts
    ASSERT_NE(ace, nullptr);
    const QString path = ShotPath(QStringLiteral("app-lobby.png"));
    ASSERT_TRUE(app.SaveScreenshot(path));
    const QImage shot(path);
    // The image is in physical pixels: a window of 800×450 at a pixel ratio of 2 gives 1600×900.
    ASSERT_EQ(shot.size(), app.Window()->size() * app.Window()->devicePixelRatio());
    // The card alone, as drawn: the ace's big heart is red in the middle of the white face.
    const auto grab = ace->grabToImage();
    ASSERT_TRUE(grab);
    // The grab is asynchronous and its image is there only after ready is emitted, so the spy is
    // set before any events run.
    QSignalSpy ready(grab.data(), &QQuickItemGrabResult::ready);
    ASSERT_TRUE(AppDriver(app).EventsUntil([&] { return !ready.isEmpty(); }));
    const QImage card = grab->image();
    ASSERT_FALSE(card.isNull());
    const QColor middle = card.pixelColor(card.width() / 2, card.height() / 2);
    EXPECT_GT(middle.red(), 150);
    // Red alone would also pass on white, whose green is 255; the low green rules that out.
    EXPECT_LT(middle.green(), 90);
    const QColor face = card.pixelColor(card.width() / 2, card.height() / 12);
    EXPECT_GT(face.lightness(), 200);
    EXPECT_TRUE(card.save(ShotPath(QStringLiteral("app-card-ace-of-hearts.png"))));
}

TEST_F(AppWindowTest, ThePortraitWindowStacksTheLobby) {
    AppOptions options = Options();
    options.windowSize = QSize(450, 800);
    AppRuntime app(options);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(RunFrames(app, 3));
    EXPECT_TRUE(app.Window()->property("portrait").toBool());
    QQuickItem* card = Item(app, "LobbyCard-card-back");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(app.SaveScreenshot(ShotPath(QStringLiteral("app-lobby-portrait.png"))));
    app.Window()->resize(800, 450);
    // The property follows the new size only as events are handled, so it is waited for.
    EXPECT_TRUE(AppDriver(app).EventsUntil([&] { return !app.Window()->property("portrait").toBool(); }));
}

TEST_F(AppWindowTest, EscapeReachesTheCoresKeyInputInTheNextFrame) {
    AppRuntime app(Options());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(RunFrames(app, 2));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    // In the lobby the back key asks whether to quit: the core's confirmation, drawn by the window.
    ConfirmDialog* confirm = SharedDialogs::ConfirmDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->IsShown());
    // Press and release both arrive before the next frame, so the core must still see the key as
    // down there.
    QTest::keyClick(app.Window(), Qt::Key_Escape);
    ASSERT_TRUE(RunFrames(app, 2));
    EXPECT_TRUE(confirm->IsShown());
    ASSERT_TRUE(RunFrames(app, 1));
    QQuickItem* drawn = Item(app, "ConfirmView");
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->isVisible());
}

TEST_F(AppWindowTest, TheLogicsScreenshotsAndSizesReachTheWindow) {
    AppRuntime app(Options());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(RunFrames(app, 2));
    const QString path = ShotPath(QStringLiteral("shots/Tbl/English/Nexus5.png"));
    // A shot left by an earlier run would otherwise pass the size check.
    QFile::remove(path);
    QSignalSpy saved(app.WindowHost(), &QtWindowHost::screenshotSaved);
    // Differs from the default 800×450, so the size of the image shows that the request reached
    // the window.
    Screen::SetResolution(960, 540);
    Screen::CaptureScreenshot(path.toStdString());  // as a frame task of the screenshot driver would
    EXPECT_EQ(saved.count(), 0);                    // taken once the frame is drawn
    ASSERT_TRUE(AppDriver(app).EventsUntil([&] { return !saved.isEmpty(); }));
    EXPECT_TRUE(saved.front().at(1).toBool());
    EXPECT_EQ(QImage(path).size(), QSize(960, 540));
}

TEST_F(AppWindowTest, TheSystemLocaleIsTheDeviceLanguageAndClosingTheWindowQuitsTheDevice) {
    AppRuntime app(Options());
    ASSERT_TRUE(app.Start());
    // Compared with a fresh reading of the system, so the test holds under whatever locale it
    // runs.
    EXPECT_EQ(DeviceLanguage::Get(), QtDeviceLanguage().Language());
    EXPECT_FALSE(Application::IsQuitting());
    app.Window()->close();
    // No frame runs in between: the quit has to be noted while the window closes.
    EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(AppWindowTest, PreferencesGoToTheSettingsFile) {
    {
        // The block destroys this runtime before the next one opens the same file, so the name can
        // only come from what was stored.
        AppRuntime app(Options());
        app.Device().Preferences().SetString("playerName", "Mara");
    }
    AppRuntime app(Options());
    EXPECT_EQ(app.Device().Preferences().GetString("playerName", ""), "Mara");
}

}  // namespace
}  // namespace cardroom
