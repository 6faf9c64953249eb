// The cardroom program as a player or a script starts it.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome Cardroom(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CARDROOM_APP), arguments);
    Outcome run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(AppCli, SavesAScreenshotOfTheLobbyAndQuits) {
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("shots/lobby.png"));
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
        {{QStringLiteral("--frobnicate")}, "frobnicate"},
        {{QStringLiteral("extra")}, "extra"},
    };
    for (const auto& c : cases) {
        const Outcome run = Cardroom(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
}

}  // namespace
