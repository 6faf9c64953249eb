// Two cardroom processes on the offscreen platform play each other through a cardroomd started here, each
// driven through what its window shows (--automation: simulated clicks and keys on the drawn elements) and
// each on its stepped clock, so that their games take frames, not wall time. Only the messages between the
// processes are waited for.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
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

// What a player chose in the lobby last time: the game (its wire number) at four seats, fast, a private
// room.
constexpr int Tablanet = 1;
constexpr int MauMau = 2;

// One app window as a player sees it: commands in, one answer per command out.
class AppWindow {
public:
    AppWindow(const QString& name, const QString& server, const QTemporaryDir& dir, int game = Tablanet) {
        const QString settings = dir.filePath(name + QStringLiteral(".ini"));
        {
            QSettings stored(settings, QSettings::IniFormat);
            stored.setValue(QStringLiteral("string/playerName"), name);
            stored.setValue(QStringLiteral("int/game"), game);
            stored.setValue(QStringLiteral("int/roomPlayers"), 4);
            stored.setValue(QStringLiteral("int/speed"), 1);
            stored.setValue(QStringLiteral("int/roomPublic"), 0);
        }
        _log = dir.filePath(name + QStringLiteral(".log"));
        _analytics = dir.filePath(name + QStringLiteral(".analytics"));
        {
            QSettings stored(settings, QSettings::IniFormat);
            stored.setValue(QStringLiteral("analytics/file"), _analytics);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        _process.setProcessEnvironment(env);
        _process.setStandardErrorFile(_log);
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

    // The lines the app has logged so far that contain `part`.
    QStringList LogLines(const QString& part) const { return LinesOf(_log, part); }
    QStringList AnalyticsLines(const QString& part) const { return LinesOf(_analytics, part); }

private:
    static QStringList LinesOf(const QString& path, const QString& part) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).filter(part);
    }

    QProcess _process;
    QString _name;
    QString _log;
    QString _analytics;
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
    // The window that drives the bots and the timeouts is never covered; the other human's is, after the
    // game, and its player closes it once its countdown lets them.
    ben.Ok(QStringLiteral("wait Interstitial"));
    EXPECT_EQ(ana.Do(QStringLiteral("shown Interstitial")), QStringLiteral("ok false"));
    ben.Ok(QStringLiteral("click Interstitial/CloseButton"));
    EXPECT_EQ(ben.Do(QStringLiteral("shown Interstitial")), QStringLiteral("ok false"));
    EXPECT_TRUE(ana.LogLines(QStringLiteral("interstitial")).isEmpty())
        << "the master never even asks for one";
    EXPECT_EQ(ben.LogLines(QStringLiteral(
                               "interstitial requested: unit cardroom-interstitial, test devices SIMULATOR"))
                  .size(),
              2)
        << "one at the start, one after";
    EXPECT_EQ(ben.LogLines(QStringLiteral("interstitial shown")).size(), 1);
    // The room's four analytics events come from the master alone.
    EXPECT_EQ(ana.AnalyticsLines(QStringLiteral("event Room|Tablanet|")),
              (QStringList{QStringLiteral("event Room|Tablanet|Public - 0"),
                           QStringLiteral("event Room|Tablanet|Fast - 1"),
                           QStringLiteral("event Room|Tablanet|Bots4 - 2"),
                           QStringLiteral("event Room|Tablanet|Players4 - 1")}));
    EXPECT_TRUE(ben.AnalyticsLines(QStringLiteral("event ")).isEmpty());
    EXPECT_EQ(ben.AnalyticsLines(QStringLiteral("screen Room")).size(), 1);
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

TEST(AppPair, TheMasterWindowHidingHandsTheRoomToTheOtherWindowWhichThenAddsTheBots) {
    Cardroomd server;
    ASSERT_FALSE(server.url.isEmpty());
    QTemporaryDir dir;
    AppWindow ana(QStringLiteral("Ana"), server.url, dir, MauMau);
    AppWindow ben(QStringLiteral("Ben"), server.url, dir, MauMau);
    const QString room = QStringLiteral("hallway");

    ana.Ok(QStringLiteral("click MauToggle"));
    ana.Ok(QStringLiteral("click CreateRoomButton"));
    ana.Ok(QStringLiteral("type CreatePrivateRoomInputField ") + room);
    ana.Ok(QStringLiteral("click CreateRoomButton2"));
    ana.Ok(QStringLiteral("wait AddBotButton"));
    ben.Ok(QStringLiteral("click MauToggle"));
    ben.Ok(QStringLiteral("click JoinRoomButton"));
    ben.Ok(QStringLiteral("type JoinRoomNameInputField ") + room);
    ben.Ok(QStringLiteral("click JoinRoomButton2"));
    ben.Ok(QStringLiteral("wait RoomText ") + room);
    ben.Ok(QStringLiteral("frames 30"));
    EXPECT_EQ(ben.Do(QStringLiteral("shown AddBotButton")), QStringLiteral("ok false"));

    // Only unfocused, the window is still on screen and keeps the room.
    ana.Ok(QStringLiteral("state inactive"));
    ben.Ok(QStringLiteral("frames 60"));
    EXPECT_EQ(ben.Do(QStringLiteral("shown AddBotButton")), QStringLiteral("ok false"));

    ana.Ok(QStringLiteral("state suspended"));
    ben.Ok(QStringLiteral("wait AddBotButton"));
    ben.Ok(QStringLiteral("click AddBotButton"));
    ben.Ok(QStringLiteral("frames 30"));
    ben.Ok(QStringLiteral("click AddBotButton"));
    // The room fills under its new master: the button goes, and the game starts on both windows.
    for (int tries = 0;
         tries < 20 && ben.Do(QStringLiteral("shown AddBotButton")) == QStringLiteral("ok true"); ++tries)
        ben.Ok(QStringLiteral("frames 30"));
    EXPECT_EQ(ben.Do(QStringLiteral("shown AddBotButton")), QStringLiteral("ok false"));
    ana.Ok(QStringLiteral("state active"));
    ana.Ok(QStringLiteral("wait Seat3/NameText"));
    ben.Ok(QStringLiteral("wait Seat3/NameText"));
}

}  // namespace
