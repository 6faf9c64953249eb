// The cardroom program as a player or a script starts it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "CardroomProcess.h"

namespace {

using cardroom::test::Cardroom;
using cardroom::test::Outcome;

// Each test runs the whole program through Cardroom with a list of arguments and judges it from
// outside, by its exit code, its error text and the file it leaves behind. The first is a run that
// ends by itself with code 0, the second a table of arguments that each end in code 2.
TEST(AppCli, SavesAScreenshotOfTheLobbyAndQuits) {
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("shots/lobby.png"));
    // The test never makes the shots folder, so the run has to create it. A missing or unreadable
    // picture loads as a null QImage of size 0x0 and fails the size check.
    const Outcome run = Cardroom({QStringLiteral("--settings"), dir.filePath(QStringLiteral("s.ini")),
                                  QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--size"),
                                  QStringLiteral("640x360"), QStringLiteral("--screenshot"), shot});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(shot);
    EXPECT_EQ(image.size(), QSize(640, 360));
}

TEST(AppCli, RefusesUnusableArgumentsWithOneLine) {
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{QStringLiteral("--server"), QStringLiteral("http://example")}, "ws://"},
        {{QStringLiteral("--size"), QStringLiteral("big")}, "WIDTHxHEIGHT"},
        {{QStringLiteral("--port"), QStringLiteral("65536")}, "0 to 65535"},
        {{QStringLiteral("--clock"), QStringLiteral("fast")}, "real or stepped"},
        {{QStringLiteral("--ads"), QStringLiteral("loud")}, "house or off"},
        {{QStringLiteral("--frobnicate")}, "frobnicate"},
        {{QStringLiteral("extra")}, "extra"},
    };
    for (const auto& c : cases) {
        const Outcome run = Cardroom(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        // Exactly one line break: a usage text after the message would fail, and so would a
        // message without its closing line break.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
}

}  // namespace
