// Two cardroom processes on the offscreen platform play each other through a cardroomd started here, each
// driven through what its window shows (--automation: simulated clicks and keys on the drawn elements) and
// each on its stepped clock, so that their games take frames, not wall time. Only the messages between the
// processes are waited for.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int AnswerTimeoutMs = 120000;

// cardroomd on a free loopback port, ended with SIGTERM.
class Cardroomd {
public:
    Cardroomd() {
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(QStringLiteral(CARDROOMD), {QStringLiteral("--port"), QStringLiteral("0")});
        QElapsedTimer waited;
        waited.start();
        while (!_process.canReadLine() && waited.elapsed() < AnswerTimeoutMs) _process.waitForReadyRead(1000);
        const QString line = QString::fromUtf8(_process.readLine()).trimmed();
        const QString prefix = QStringLiteral("listening on ");
        if (line.startsWith(prefix)) url = line.mid(prefix.size());
    }
    ~Cardroomd() {
        _process.terminate();
        if (!_process.waitForFinished(10000)) _process.kill();
    }
    QString url;

private:
    QProcess _process;
};

// One app window as a player sees it: commands in, one answer per command out.
class AppWindow {
public:
    AppWindow(const QString& name, const QString& server, const QTemporaryDir& dir) {
        const QString settings = dir.filePath(name + QStringLiteral(".ini"));
        {
            // What this player chose in the lobby last time: Tablanet at four seats, fast, a private room.
            QSettings stored(settings, QSettings::IniFormat);
            stored.setValue(QStringLiteral("string/playerName"), name);
            stored.setValue(QStringLiteral("int/game"), 1);
            stored.setValue(QStringLiteral("int/roomPlayers"), 4);
            stored.setValue(QStringLiteral("int/speed"), 1);
            stored.setValue(QStringLiteral("int/roomPublic"), 0);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        _process.setProcessEnvironment(env);
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(
            QStringLiteral(CARDROOM_APP),
            {QStringLiteral("--server"), server, QStringLiteral("--settings"), settings,
             QStringLiteral("--automation"), QStringLiteral("--clock"), QStringLiteral("stepped")});
        _name = name;
    }
    ~AppWindow() {
        if (_process.state() == QProcess::NotRunning) return;
        _process.write("quit\n");
        if (!_process.waitForFinished(20000)) _process.kill();
    }

    // Sends one command and returns its answer ("ok ...", "error ...", or "no answer").
    QString Do(const QString& command) {
        _process.write((command + QLatin1Char('\n')).toUtf8());
        QElapsedTimer waited;
        waited.start();
        while (!_process.canReadLine()) {
            if (_process.state() == QProcess::NotRunning || waited.elapsed() > AnswerTimeoutMs)
                return QStringLiteral("no answer");
            _process.waitForReadyRead(1000);
        }
        return QString::fromUtf8(_process.readLine()).trimmed();
    }
    void Ok(const QString& command) {
        const QString answer = Do(command);
        ASSERT_TRUE(answer.startsWith(QStringLiteral("ok")))
            << _name.toStdString() << ": " << command.toStdString() << " -> " << answer.toStdString();
    }
    QString Text(const QString& path) {
        const QString answer = Do(QStringLiteral("text ") + path);
        EXPECT_TRUE(answer.startsWith(QStringLiteral("ok")))
            << path.toStdString() << " -> " << answer.toStdString();
        return answer.mid(3);
    }
    // Each seat's player name with the points shown beside it.
    std::map<std::string, std::string> Points() {
        std::map<std::string, std::string> points;
        for (int seat = 0; seat < 4; ++seat) {
            const QString anchor = QStringLiteral("Seat%1/").arg(seat);
            points[Text(anchor + QStringLiteral("NameText")).toStdString()] =
                Text(anchor + QStringLiteral("ScoreText")).toStdString();
        }
        return points;
    }

private:
    QProcess _process;
    QString _name;
};

TEST(AppPair, TwoWindowsPlayAFastTablanetGameInAPrivateRoomAndShowTheSamePoints) {
    Cardroomd server;
    ASSERT_FALSE(server.url.isEmpty());
    QTemporaryDir dir;
    AppWindow ana(QStringLiteral("Ana"), server.url, dir);
    AppWindow ben(QStringLiteral("Ben"), server.url, dir);
    const QString room = QStringLiteral("kitchen");

    ana.Ok(QStringLiteral("click TblToggle"));
    ana.Ok(QStringLiteral("click CreateRoomButton"));
    ana.Ok(QStringLiteral("type CreatePrivateRoomInputField ") + room);
    ana.Ok(QStringLiteral("click CreateRoomButton2"));
    ana.Ok(QStringLiteral("wait RoomText"));

    ben.Ok(QStringLiteral("click TblToggle"));
    ben.Ok(QStringLiteral("click JoinRoomButton"));
    ben.Ok(QStringLiteral("type JoinRoomNameInputField ") + room);
    ben.Ok(QStringLiteral("click JoinRoomButton2"));

    // The master fills the free seats one at a time: each bot takes the first seat it knows to be free.
    ana.Ok(QStringLiteral("wait AddBotButton"));
    for (int tries = 0;
         tries < 20 && ana.Do(QStringLiteral("shown AddBotButton")) == QStringLiteral("ok true"); ++tries) {
        ana.Ok(QStringLiteral("click AddBotButton"));
        ana.Ok(QStringLiteral("frames 30"));
    }
    ASSERT_EQ(ana.Do(QStringLiteral("shown AddBotButton")), QStringLiteral("ok false"))
        << "the room never filled";
    ana.Ok(QStringLiteral("autoplay on"));
    ben.Ok(QStringLiteral("autoplay on"));

    // A game ends when its points are written: some seat shows more than none. It may take twenty minutes
    // of the devices' time, half a second at a time.
    constexpr int Looks = 20 * 60 * 2;
    std::map<std::string, std::string> anaPoints;
    // A seat shows its points as "[12]".
    auto scored = [](const std::map<std::string, std::string>& points) {
        for (const auto& [name, shown] : points)
            if (shown.find_first_of("123456789") != std::string::npos) return true;
        return false;
    };
    for (int look = 0; look < Looks && !scored(anaPoints = ana.Points()); ++look)
        ana.Ok(QStringLiteral("frames 30"));
    ASSERT_TRUE(scored(anaPoints)) << "no game ended";
    // The end of a game may show on the seats over a few frames; both windows settle before they are read.
    ana.Ok(QStringLiteral("autoplay off"));
    ben.Ok(QStringLiteral("autoplay off"));
    ana.Ok(QStringLiteral("frames 120"));
    ben.Ok(QStringLiteral("frames 120"));
    anaPoints = ana.Points();
    ana.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/app-pair-first.png"));
    ben.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/app-pair-second.png"));
    EXPECT_EQ(ben.Points(), anaPoints);
    EXPECT_EQ(anaPoints.size(), 4u);
}

}  // namespace
