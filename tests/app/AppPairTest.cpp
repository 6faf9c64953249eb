// Two cardroom processes on the offscreen platform play each other through a cardroomd started here, each
// driven through what its window shows (--automation: simulated clicks and keys on the drawn elements) and
// each on its stepped clock, so that their games take frames, not wall time. Only the messages between the
// processes are waited for.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// A loopback TCP proxy to a server's port, as the network between one window and the server: cutting it
// closes every connection through it (both ends see them go) and refuses new ones until it is restored on
// the same port. Its own thread forwards the bytes.
class Proxy {
public:
    explicit Proxy(std::uint16_t target) : _target(target) {
        Listen();
        _thread = std::thread([this] { Forward(); });
    }
    ~Proxy() {
        _stop = true;
        _thread.join();
        std::lock_guard<std::mutex> lock(_lock);
        CloseAll();
        if (_listener >= 0) ::close(_listener);
    }
    QString Url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(_port); }
    void Cut() {
        std::lock_guard<std::mutex> lock(_lock);
        CloseAll();
        // The forwarding thread may be polling the socket, which keeps it open: it must stop listening now.
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        _listener = -1;
    }
    void Restore() {
        std::lock_guard<std::mutex> lock(_lock);
        Listen();
    }

private:
    static sockaddr_in Loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    void Listen() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address = Loopback(_port);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    void CloseAll() {
        for (auto [client, server] : _pairs) {
            ::shutdown(client, SHUT_RDWR);
            ::shutdown(server, SHUT_RDWR);
            ::close(client);
            ::close(server);
        }
        _pairs.clear();
    }
    void Forward() {
        char buffer[65536];
        while (!_stop) {
            std::vector<pollfd> watched;
            {
                std::lock_guard<std::mutex> lock(_lock);
                if (_listener >= 0) watched.push_back({_listener, POLLIN, 0});
                for (auto [client, server] : _pairs) {
                    watched.push_back({client, POLLIN, 0});
                    watched.push_back({server, POLLIN, 0});
                }
            }
            if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
            std::lock_guard<std::mutex> lock(_lock);
            for (const pollfd& ready : watched) {
                if (!(ready.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                if (ready.fd == _listener) {
                    Accept();
                    continue;
                }
                auto pair = std::find_if(_pairs.begin(), _pairs.end(), [&](const auto& p) {
                    return p.first == ready.fd || p.second == ready.fd;
                });
                if (pair == _pairs.end()) continue;  // cut meanwhile
                const int to = pair->first == ready.fd ? pair->second : pair->first;
                const ssize_t got = ::read(ready.fd, buffer, sizeof buffer);
                if (got <= 0 || ::send(to, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) != got) {
                    ::close(pair->first);
                    ::close(pair->second);
                    _pairs.erase(pair);
                }
            }
        }
    }
    void Accept() {
        const int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) return;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(_target);
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        _pairs.emplace_back(client, server);
    }

    std::uint16_t _target;
    std::uint16_t _port = 0;
    int _listener = -1;
    std::vector<std::pair<int, int>> _pairs;
    std::mutex _lock;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

std::uint16_t PortOf(const QString& url) {
    return static_cast<std::uint16_t>(url.mid(url.lastIndexOf(QLatin1Char(':')) + 1).toUInt());
}

// What a player chose in the lobby last time: the game (its wire number) at four seats, fast, a private
// room.
constexpr int Tablanet = 1;
constexpr int MauMau = 2;

// One app window as a player sees it: commands in, one answer per command out.
class AppWindow {
public:
    // `size`: the window's, "800x450" (landscape) unless given.
    AppWindow(const QString& name, const QString& server, const QTemporaryDir& dir, int game = Tablanet,
              int seats = 4, const QString& size = QStringLiteral("800x450"))
        : _settings(dir.filePath(name + QStringLiteral(".ini"))),
          _server(server),
          _size(size),
          _name(name),
          _log(dir.filePath(name + QStringLiteral(".log"))),
          _analytics(dir.filePath(name + QStringLiteral(".analytics"))) {
        QSettings stored(_settings, QSettings::IniFormat);
        stored.setValue(QStringLiteral("string/playerName"), name);
        stored.setValue(QStringLiteral("int/game"), game);
        stored.setValue(QStringLiteral("int/roomPlayers"), seats);
        stored.setValue(QStringLiteral("int/speed"), 1);
        stored.setValue(QStringLiteral("int/roomPublic"), 0);
        stored.setValue(QStringLiteral("analytics/file"), _analytics);
        // Every request of the house network fills: the windows see an ad whenever the rules let them.
        stored.setValue(QStringLiteral("ads/fillRate"), 1);
        stored.sync();
        Start();
    }
    // The app again on the same settings, as a player starts it after it was killed.
    void Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        _process.setProcessEnvironment(env);
        _process.setStandardErrorFile(_log, QIODevice::Append);
        _process.start(QStringLiteral(CARDROOM_APP),
                       {QStringLiteral("--server"), _server, QStringLiteral("--settings"), _settings,
                        QStringLiteral("--size"), _size, QStringLiteral("--automation"),
                        QStringLiteral("--clock"), QStringLiteral("stepped")});
    }
    // The process dies at once, as a crash or the system would end it.
    void Kill() {
        _process.kill();
        _process.waitForFinished(20000);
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

    // The seat anchor under which this window shows the named player, or -1.
    int SeatOf(const QString& player) {
        for (int seat = 0; seat < 4; ++seat)
            if (Text(QStringLiteral("Seat%1/NameText").arg(seat)) == player) return seat;
        return -1;
    }
    // Whether the window shows cards in its own hand (the hand is named by the seat's number), within
    // `seconds` of the device's time.
    bool ShowsOwnHand(int seconds = 60) {
        for (int look = 0; look < seconds * 2; ++look) {
            for (int seat = 0; seat < 4; ++seat)
                if (Do(QStringLiteral("cards Seat0/Hand%1").arg(seat)) != QStringLiteral("ok 0")) return true;
            Ok(QStringLiteral("frames 30"));
        }
        return false;
    }
    // Runs frames until `command` answers `answer`, a look every half second of the device's time; false
    // if it never does within `seconds`.
    bool Until(const QString& command, const QString& answer, int seconds = 120) {
        for (int look = 0; look < seconds * 2; ++look) {
            if (Do(command) == answer) return true;
            Ok(QStringLiteral("frames 30"));
        }
        return Do(command) == answer;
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

    QString _settings;
    QString _server;
    QString _size;
    QString _name;
    QString _log;
    QString _analytics;
    QProcess _process;
};

// Ana makes a private room of that name and Ben joins it.
void MeetInPrivateRoom(AppWindow& ana, AppWindow& ben, const QString& room) {
    ana.Ok(QStringLiteral("click TblToggle"));
    ana.Ok(QStringLiteral("click CreateRoomButton"));
    ana.Ok(QStringLiteral("type CreatePrivateRoomInputField ") + room);
    ana.Ok(QStringLiteral("click CreateRoomButton2"));
    ana.Ok(QStringLiteral("wait RoomText"));

    ben.Ok(QStringLiteral("click TblToggle"));
    ben.Ok(QStringLiteral("click JoinRoomButton"));
    ben.Ok(QStringLiteral("type JoinRoomNameInputField ") + room);
    ben.Ok(QStringLiteral("click JoinRoomButton2"));
}

// A seat shows its points as "[12]": a game has ended once some seat shows more than none.
bool Scored(const std::map<std::string, std::string>& points) {
    for (const auto& [name, shown] : points)
        if (shown.find_first_of("123456789") != std::string::npos) return true;
    return false;
}

// Ana opens a private Tablanet room for four, Ben joins it, Ana's bots fill the other seats, and both let
// their windows play.
void OpenTableOfFour(AppWindow& ana, AppWindow& ben, const QString& room) {
    MeetInPrivateRoom(ana, ben, room);
    // Ben picks his team and sits down first: a bot added while his picker is open could take the last seat,
    // and he would watch. Once the room has his claim, a bot's claim of that seat fails.
    ben.Ok(QStringLiteral("wait SecondTeamButton"));
    ben.Ok(QStringLiteral("click SecondTeamButton"));
    ben.Ok(QStringLiteral("wait Seat0/NameText Ben"));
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
}

// Once Ben's hand is dealt and the game has gone on a little: the seat anchor under which Ana shows Ben.
void FindBenOnAna(AppWindow& ana, AppWindow& ben, int& seat) {
    ASSERT_TRUE(ben.ShowsOwnHand());
    ben.Ok(QStringLiteral("frames 120"));
    seat = ana.SeatOf(QStringLiteral("Ben"));
    ASSERT_GE(seat, 0);
}

// Plays on until the first game has ended: some seat shows more than none. It may take twenty minutes of
// the devices' time, half a second at a time.
void UntilScored(AppWindow& ana) {
    constexpr int Looks = 20 * 60 * 2;
    std::map<std::string, std::string> points;
    for (int look = 0; look < Looks && !Scored(points = ana.Points()); ++look)
        ana.Ok(QStringLiteral("frames 30"));
    ASSERT_TRUE(Scored(points)) << "no game ended";
}

// Once the first game has ended, lets both windows settle and compares what they show.
void BothSeeTheSameEndOfTheGame(AppWindow& ana, AppWindow& ben, const QString& shots) {
    ASSERT_NO_FATAL_FAILURE(UntilScored(ana));
    // The end of a game may show on the seats over a few frames; both windows settle before they are read.
    ana.Ok(QStringLiteral("autoplay off"));
    ben.Ok(QStringLiteral("autoplay off"));
    ana.Ok(QStringLiteral("frames 120"));
    ben.Ok(QStringLiteral("frames 120"));
    const std::map<std::string, std::string> anaPoints = ana.Points();
    ana.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/") + shots + QStringLiteral("-first.png"));
    ben.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/") + shots + QStringLiteral("-second.png"));
    EXPECT_EQ(ben.Points(), anaPoints);
    EXPECT_EQ(anaPoints.size(), 4u) << testing::PrintToString(anaPoints);
}

TEST(AppPair, TwoWindowsPlayAFastTablanetGameInAPrivateRoomAndShowTheSamePoints) {
    Cardroomd server;
    ASSERT_FALSE(server.url.isEmpty());
    QTemporaryDir dir;
    AppWindow ana(QStringLiteral("Ana"), server.url, dir);
    AppWindow ben(QStringLiteral("Ben"), server.url, dir);
    ASSERT_NO_FATAL_FAILURE(OpenTableOfFour(ana, ben, QStringLiteral("kitchen")));
    ASSERT_NO_FATAL_FAILURE(UntilScored(ana));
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
                           QStringLiteral("event Room|Tablanet|Players4 - 1")}))
        << "the master's analytics file: "
        << ana.AnalyticsLines(QString()).join(QLatin1Char('/')).toStdString()
        << "; its log: " << ana.LogLines(QStringLiteral("event ")).join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(ben.AnalyticsLines(QStringLiteral("event ")).isEmpty());
    EXPECT_EQ(ben.AnalyticsLines(QStringLiteral("screen Room")).size(), 1);
    BothSeeTheSameEndOfTheGame(ana, ben, QStringLiteral("app-pair"));
}

// Ana's window lies in landscape and Ben's stands in portrait, both at 450x800, so that every screenshot
// shows one of each.
TEST(AppPair, TwoWindowsChatAndSendGiftsThatBothShowBesideTheReceiversSeat) {
    Cardroomd server;
    ASSERT_FALSE(server.url.isEmpty());
    QTemporaryDir dir;
    AppWindow ana(QStringLiteral("Ana"), server.url, dir, Tablanet, 2);
    AppWindow ben(QStringLiteral("Ben"), server.url, dir, Tablanet, 2, QStringLiteral("450x800"));
    MeetInPrivateRoom(ana, ben, QStringLiteral("parlour"));
    // In a room of two the other player sits across, under "Seat2", on both windows.
    ana.Ok(QStringLiteral("wait Seat2/NameText Ben"));
    ben.Ok(QStringLiteral("wait Seat2/NameText Ana"));

    ana.Ok(QStringLiteral("click ChatToggle"));
    ana.Ok(QStringLiteral("type MessageInputField Hello Ben \U0001F600"));
    ana.Ok(QStringLiteral("wait MessagesParent/Message0 Ana: Hello Ben \U0001F600"));
    EXPECT_EQ(ana.Text(QStringLiteral("MessageInputField")), QString()) << "sent and emptied";
    // Ben's panel is closed: his toggle shows the unread marker until he opens it.
    ben.Ok(QStringLiteral("wait ChatImage chat-unread"));
    EXPECT_EQ(ben.Do(QStringLiteral("shown MessagesParent/Message0")), QStringLiteral("ok false"));
    ben.Ok(QStringLiteral("click ChatToggle"));
    ben.Ok(QStringLiteral("wait ChatImage chat"));
    ben.Ok(QStringLiteral("wait MessagesParent/Message0 Ana: Hello Ben \U0001F600"));
    ben.Ok(QStringLiteral("type MessageInputField Hi Ana, good luck!"));
    ana.Ok(QStringLiteral("wait MessagesParent/Message1 Ben: Hi Ana, good luck!"));
    EXPECT_EQ(ana.Text(QStringLiteral("ChatImage")), QStringLiteral("chat")) << "read as it came";
    ana.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/chat-landscape.png"));
    ben.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/chat-portrait.png"));
    ana.Ok(QStringLiteral("click ChatToggle"));
    ben.Ok(QStringLiteral("click ChatToggle"));

    // Neither window offers a gift to its own seat.
    for (AppWindow* window : {&ana, &ben})
        EXPECT_EQ(window->Do(QStringLiteral("shown Seat0/GiftButton")), QStringLiteral("ok false"));
    const QStringList three = {QStringLiteral("300_hamburger"), QStringLiteral("50_cup_straw"),
                               QStringLiteral("1000_gift")};
    ana.Ok(QStringLiteral("click Seat2/GiftButton"));
    for (const QString& gift : three) ana.Ok(QStringLiteral("click GiftDialog/") + gift);
    ana.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/gifts-landscape.png"));
    ana.Ok(QStringLiteral("click GiftDialog/ConfirmButton"));
    for (const QString& gift : three) {
        ana.Ok(QStringLiteral("wait Seat2/") + gift);
        ben.Ok(QStringLiteral("wait Seat0/") + gift);
    }
    ben.Ok(QStringLiteral("wait Popup/Label User Ana sent you a gift."));
    EXPECT_EQ(ben.Do(QStringLiteral("shown Seat0/GiftButton")), QStringLiteral("ok false"))
        << "his own gifts show, but take no more";
    ben.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/gift-notice-portrait.png"));

    // Ben looks at the gifts he could send back, and sends none.
    ben.Ok(QStringLiteral("click Seat2/GiftButton"));
    ben.Ok(QStringLiteral("click GiftDialog/500_bouquet"));
    ben.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/gifts-portrait.png"));
    ben.Ok(QStringLiteral("click GiftDialog/CancelButton"));

    ana.Ok(QStringLiteral("click Seat2/GiftButton"));
    ana.Ok(QStringLiteral("click GiftDialog/80_lollipop"));
    ana.Ok(QStringLiteral("click GiftDialog/ConfirmButton"));
    ana.Ok(QStringLiteral("wait Seat2/80_lollipop"));
    ben.Ok(QStringLiteral("wait Seat0/80_lollipop"));
    for (const QString& gift : three) {
        EXPECT_EQ(ana.Do(QStringLiteral("shown Seat2/") + gift), QStringLiteral("ok false"))
            << gift.toStdString();
        EXPECT_EQ(ben.Do(QStringLiteral("shown Seat0/") + gift), QStringLiteral("ok false"))
            << gift.toStdString();
    }
    EXPECT_EQ(ben.Do(QStringLiteral("shown Seat2/500_bouquet")), QStringLiteral("ok false")) << "cancelled";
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

TEST(AppPair, AWindowWhoseConnectionIsCutForSecondsGetsBackToItsSeatAndTheGameGoesOn) {
    Cardroomd server;
    ASSERT_FALSE(server.url.isEmpty());
    Proxy network(PortOf(server.url));
    QTemporaryDir dir;
    AppWindow ana(QStringLiteral("Ana"), server.url, dir);
    AppWindow ben(QStringLiteral("Ben"), network.Url(), dir);
    ASSERT_NO_FATAL_FAILURE(OpenTableOfFour(ana, ben, QStringLiteral("porch")));
    int benOnAna = -1;
    ASSERT_NO_FATAL_FAILURE(FindBenOnAna(ana, ben, benOnAna));
    const QString away = QStringLiteral("shown Seat%1/OfflineImage").arg(benOnAna);

    // Each window's frames run as fast as it draws them, so the cut is timed by what Ben's window does: it
    // must end within his reconnection window of his own time.
    network.Cut();
    ben.Ok(QStringLiteral("wait ConnectionText Connection lost. Reconnecting\u2026"));
    ben.Ok(QStringLiteral("frames 240"));  // four seconds of Ben's time without a connection
    const bool tableStays = ben.Text(QStringLiteral("Seat0/NameText")) == QStringLiteral("Ben");
    const bool anaSawBenGo = ana.Do(away) == QStringLiteral("ok true");
    ben.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/app-pair-reconnecting.png"));
    network.Restore();
    EXPECT_TRUE(tableStays);
    EXPECT_TRUE(anaSawBenGo) << "Ana never saw Ben go";

    ASSERT_TRUE(ben.Until(QStringLiteral("shown ConnectionText"), QStringLiteral("ok false")));
    ASSERT_TRUE(ana.Until(away, QStringLiteral("ok false"))) << "Ana never saw Ben come back";
    EXPECT_EQ(ben.Text(QStringLiteral("Seat0/NameText")), QStringLiteral("Ben"));
    EXPECT_EQ(ana.SeatOf(QStringLiteral("Ben")), benOnAna) << "the same seat";
    BothSeeTheSameEndOfTheGame(ana, ben, QStringLiteral("app-pair-reconnected"));
}

TEST(AppPair, AKilledWindowStartedAgainJoinsItsRoomByNameAndPlaysOnInTheSeatTheGameKept) {
    Cardroomd server;
    ASSERT_FALSE(server.url.isEmpty());
    QTemporaryDir dir;
    AppWindow ana(QStringLiteral("Ana"), server.url, dir);
    AppWindow ben(QStringLiteral("Ben"), server.url, dir);
    const QString room = QStringLiteral("attic");
    ASSERT_NO_FATAL_FAILURE(OpenTableOfFour(ana, ben, room));
    int benOnAna = -1;
    ASSERT_NO_FATAL_FAILURE(FindBenOnAna(ana, ben, benOnAna));
    const QString away = QStringLiteral("shown Seat%1/OfflineImage").arg(benOnAna);

    ben.Kill();
    ASSERT_TRUE(ana.Until(away, QStringLiteral("ok true"))) << "Ana never saw Ben go";
    ben.Start();
    ben.Ok(QStringLiteral("click TblToggle"));
    ben.Ok(QStringLiteral("click JoinRoomButton"));
    ben.Ok(QStringLiteral("type JoinRoomNameInputField ") + room);
    ben.Ok(QStringLiteral("click JoinRoomButton2"));

    // Ben sits where he sat, with his hand, and the others are where they were.
    ASSERT_TRUE(ben.ShowsOwnHand());
    EXPECT_EQ(ben.Text(QStringLiteral("Seat0/NameText")), QStringLiteral("Ben"));
    EXPECT_GE(ben.SeatOf(QStringLiteral("Ana")), 1) << "Ana is not drawn over Ben";
    ASSERT_TRUE(ana.Until(away, QStringLiteral("ok false"))) << "Ana never saw Ben come back";
    EXPECT_EQ(ana.SeatOf(QStringLiteral("Ben")), benOnAna);
    ben.Ok(QStringLiteral("shot " CARDROOM_TEST_OUTPUT "/app-pair-rejoined.png"));
    ben.Ok(QStringLiteral("autoplay on"));
    BothSeeTheSameEndOfTheGame(ana, ben, QStringLiteral("app-pair-rejoined-end"));
}

}  // namespace
