// The client's figures, on the offscreen platform: the time from a process's start to its first rendered
// lobby frame, its resident memory in the lobby and during a four-seat game against the computer, and how
// long the core takes of each frame while the cards are dealt.
//
//   cardroom-app-bench [--runs N]
//
// Each figure is taken in a fresh process of this program (started by itself with --child), which runs the
// app as `cardroom` does: the same runtime, QML and frame loop. Release builds give the figures that count.
#include <QtQml/qqmlextensionplugin.h>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "App/AppRuntime.h"
#include "App/Automation.h"
#include "App/ServingProcess.h"
#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Screens.h"
#include "Games/GameName.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/Props.h"
#include "Platform/DeviceContext.h"
#include "Platform/FrameDriver.h"
#include "RoomService/RoomService.h"

Q_IMPORT_QML_PLUGIN(CardroomPlugin)

namespace cardroom {
namespace {

// Tablanet's states as the room holds them.
constexpr int DealState = 2;
constexpr int EndState = 6;
// The lobby is measured once it has settled; the game once this many seconds of it have passed.
constexpr int LobbySettleFrames = 120;
constexpr qint64 GameMs = 60000;
constexpr qint64 ChildTimeoutMs = 180000;

std::int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').front().toLong();
    return -1;
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Walks the visual tree: items made by QML need not be QObject children of the window.
bool Shown(const QQuickItem& item, const QString& objectName) {
    if (!item.isVisible()) return false;
    if (item.objectName() == objectName) return true;
    const auto children = item.childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](const QQuickItem* child) { return Shown(*child, objectName); });
}

bool LobbyShown(QQuickWindow& window) {
    return Shown(*window.contentItem(), QStringLiteral("LobbyScreen"));
}

AppOptions ChildOptions(const QTemporaryDir& dir) {
    AppOptions options;
    options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    options.roomPort = 0;
    return options;
}

// ---- In the child process

// Prints "lobby NS" (the monotonic clock) at the first rendered frame that shows the lobby.
int StartupChild(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    AppRuntime runtime(ChildOptions(dir));
    if (!runtime.Start()) return 1;
    QObject::connect(runtime.Window(), &QQuickWindow::frameSwapped, [&] {
        if (!LobbyShown(*runtime.Window())) return;
        Say("lobby " + std::to_string(MonotonicNs()));
        QCoreApplication::exit(0);
    });
    return QGuiApplication::exec();
}

enum class DealPhase { Before, Dealing, Dealt };

struct FrameFigures {
    DealPhase phase = DealPhase::Before;
    std::vector<double> core;  // seconds of the core in each frame of the deal
    std::vector<double> interval;
    std::int64_t lastSwapNs = 0;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The stack holds that many cards and every one of them has landed in it.
bool Settled(const CardStack& stack, std::size_t cards) {
    if (stack.Cards.size() != cards) return false;
    return std::none_of(stack.Cards.begin(), stack.Cards.end(),
                        [&](const Card* card) { return card->InFlight() || card->Parent() != &stack; });
}

// The first deal is on the table: four cards on the board and six in this device's hand.
bool TableDealt(AppRuntime& runtime) {
    DeviceScope scope(runtime.Device());
    const auto* game = dynamic_cast<const Tablanet::Game*>(Rum::Game());
    const Player* me = Rum::Me();
    return game && me && me->Hand && Settled(*me->Hand, 6) && Settled(*game->Board, 4);
}

// An offline room of four Tablanet seats, entered as the lobby's "Play Against Computer" enters it.
void EnterOfflineTablanet(AppRuntime& runtime) {
    DeviceScope scope(runtime.Device());
    RoomService& room = RoomService::Instance();
    room.SetOfflineMode(true);
    RoomOptions options;
    options.maxPlayers = 4;
    options.initialProperties = Tablanet::Props::Get();
    options.initialProperties.Set("game", static_cast<std::int32_t>(GameName::Tbl));
    options.initialProperties.Set("speed", 0);
    for (int seat = 0; seat < 4; ++seat) options.initialProperties.Set(Player::PropId(seat), PropertyValue{});
    room.CreateRoom(std::nullopt, std::move(options));
}

// Settles in the lobby, plays against the computer at four seats with this device's turns played by
// clicks on its cards, and prints "lobby-rss", "game-rss", "game-hwm" and the deal's frame figures.
int GameChild(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    AppRuntime runtime(ChildOptions(dir));
    if (!runtime.Start()) return 1;
    Automation automation(runtime);
    QObject::connect(&automation, &Automation::answered, [](const QString& line) {
        if (!line.startsWith(QStringLiteral("ok"))) Say("automation: " + line.toStdString());
    });
    RoomService& rooms = RoomService::Of(runtime.Device());
    FrameFigures deal;
    int lobbyFrames = 0;
    enum class Phase { Lobby, Entering, Playing } phase = Phase::Lobby;
    QElapsedTimer game;
    long rssPeak = 0;

    // Every frame of the core: the window draws only when something changed, so an idle lobby swaps no
    // frames, while a deal's flights are drawn frame by frame.
    QObject::connect(runtime.Frames(), &FrameDriver::frameDone, [&] {
        const std::int64_t now = MonotonicNs();
        const int state = rooms.InRoom() ? rooms.RoomProperties().GetInt("state").value_or(-1) : -1;
        // The deal runs from the room's Deal until every card lies in its place.
        if (state == DealState && deal.phase == DealPhase::Before) deal.phase = DealPhase::Dealing;
        if (deal.phase == DealPhase::Dealing && TableDealt(runtime)) deal.phase = DealPhase::Dealt;
        if (deal.phase == DealPhase::Dealing) {
            deal.core.push_back(runtime.Frames()->LastCoreSeconds());
            if (deal.lastSwapNs) deal.interval.push_back(static_cast<double>(now - deal.lastSwapNs) * 1e-9);
            deal.lastSwapNs = now;
        }
        switch (phase) {
            case Phase::Lobby:
                if (!LobbyShown(*runtime.Window()) || ++lobbyFrames < LobbySettleFrames) return;
                Say("lobby-rss " + std::to_string(StatusKb("VmRSS")));
                EnterOfflineTablanet(runtime);
                phase = Phase::Entering;
                return;
            case Phase::Entering:
                if (!rooms.InRoom()) return;
                {
                    DeviceScope scope(runtime.Device());
                    Screens::Instance()->SwitchToRoom();
                }
                automation.Submit(QStringLiteral("autoplay on"));
                phase = Phase::Playing;
                game.start();
                return;
            case Phase::Playing:
                break;
        }
        rssPeak = std::max(rssPeak, StatusKb("VmRSS"));
        if (game.elapsed() < GameMs && state != EndState) return;
        Say("game-seconds " + std::to_string(static_cast<double>(game.elapsed()) / 1000));
        Say("game-rss " + std::to_string(StatusKb("VmRSS")));
        Say("game-rss-peak " + std::to_string(rssPeak));
        Say("game-hwm " + std::to_string(StatusKb("VmHWM")));
        Say("deal-frames " + std::to_string(deal.core.size()));
        Say("deal-core-ms mean " + std::to_string(Mean(deal.core) * 1e3) + " p99 " +
            std::to_string(Percentile(deal.core, 0.99) * 1e3) + " max " +
            std::to_string(Percentile(deal.core, 1.0) * 1e3));
        Say("deal-frame-ms mean " + std::to_string(Mean(deal.interval) * 1e3) + " p99 " +
            std::to_string(Percentile(deal.interval, 0.99) * 1e3));
        QCoreApplication::exit(0);
    });
    return QGuiApplication::exec();
}

// ---- In the parent

struct ChildRun {
    bool ok = false;
    std::int64_t startedNs = 0;
    QStringList lines;
};

ChildRun RunChild(const QString& program, const QString& mode) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ChildRun run;
    run.startedNs = MonotonicNs();
    child.start(program, {QStringLiteral("--child"), mode});
    if (!child.waitForFinished(ChildTimeoutMs)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.ok = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

QString Value(const ChildRun& run, const QString& key) {
    for (const QString& line : run.lines)
        if (line.startsWith(key + QLatin1Char(' '))) return line.mid(key.size() + 1);
    return {};
}

int Parent(const QString& program, int runs) {
    std::vector<double> startup;
    for (int i = 0; i < runs; ++i) {
        const ChildRun run = RunChild(program, QStringLiteral("startup"));
        const QString lobby = Value(run, QStringLiteral("lobby"));
        if (!run.ok || lobby.isEmpty()) {
            Say("startup run " + std::to_string(i + 1) + " failed");
            return 1;
        }
        startup.push_back(static_cast<double>(lobby.toLongLong() - run.startedNs) * 1e-6);
    }
    std::string runsText;
    for (double ms : startup) runsText += " " + std::to_string(static_cast<int>(ms));
    Say("start to first lobby frame: median " + std::to_string(static_cast<int>(Percentile(startup, 0.5))) +
        " ms, min " + std::to_string(static_cast<int>(Percentile(startup, 0))) + " ms (runs:" + runsText +
        ")");

    const ChildRun game = RunChild(program, QStringLiteral("game"));
    for (const QString& line : game.lines) Say(line.toStdString());
    if (!game.ok || Value(game, QStringLiteral("deal-frames")).toInt() == 0) {
        Say("the game run failed");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace cardroom

int main(int argc, char** argv) {
    // The benchmarked app serves its rooms in a process of this program, as the app does in its own.
    if (cardroom::ServingProcess::Requested(argc, argv)) return cardroom::ServingProcess::Run(argc, argv);
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() == 2 && words[0] == "--child") {
        if (words[1] == "startup") return cardroom::StartupChild(argc, argv);
        if (words[1] == "game") return cardroom::GameChild(argc, argv);
        return 2;
    }
    int runs = 5;
    if (words.size() == 2 && words[0] == "--runs")
        runs = std::max(1, std::stoi(words[1]));
    else if (!words.empty()) {
        std::fprintf(stderr, "usage: cardroom-app-bench [--runs N]\n");
        return 2;
    }
    return cardroom::Parent(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), runs);
}
