#include "RoomServerChoice.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>

#include "Network/WebSocketRoomConnector.h"
#include "Platform/Log.h"
#include "Platform/Preferences.h"
#include "ServingProcess.h"

namespace cardroom {

namespace {

std::string LoopbackUrl(std::uint16_t port) {
    return "ws://127.0.0.1:" + std::to_string(port);
}

// How long a window waits for the serving process it started to say whether it serves, and how often it
// looks. A process that has not answered by then is taken as not serving.
constexpr int ServingStartMs = 10000;
constexpr unsigned long ServingPollMs = 5;

bool IsWebSocketUrl(const std::string& url) {
    return url.starts_with("ws://") || url.starts_with("wss://");
}

}  // namespace

std::vector<std::string> RoomServerChoice::SplitList(const std::string& list) {
    std::vector<std::string> urls;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        if (comma > from) urls.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return urls;
}

std::string RoomServerChoice::Configured(const std::string& commandLine) {
    if (!commandLine.empty()) return commandLine;
    std::string stored = Preferences::GetString(PrefRoomServer);
    const auto urls = SplitList(stored);
    if (std::all_of(urls.begin(), urls.end(), IsWebSocketUrl)) return urls.empty() ? std::string() : stored;
    Log::Warning("the roomServer setting is no ws:// or wss:// address; serving rooms here instead of " +
                 stored);
    return {};
}

RoomServerChoice::RoomServerChoice(std::string configured, std::uint16_t port, std::string serverProgram)
    : _embedded(SplitList(configured).empty()),
      _port(port),
      _serverProgram(std::move(serverProgram)),
      _configured(SplitList(configured)) {
    UseUrl(_embedded ? LoopbackUrl(port) : _configured.front());
}

std::vector<std::shared_ptr<RoomConnector>> RoomServerChoice::Connectors(
    const std::shared_ptr<RoomServerChoice>& self) const {
    if (_embedded) return {self};
    std::vector<std::shared_ptr<RoomConnector>> connectors;
    for (const auto& url : _configured) connectors.push_back(std::make_shared<WebSocketRoomConnector>(url));
    return connectors;
}

// A detached process is reaped by whoever adopted it; until then it is a zombie that signals still reach.
bool RoomServerChoice::ProcessRuns(std::int64_t pid) {
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const auto state = text.lastIndexOf(')') + 2;  // the field after the program's name in brackets
    return state <= 1 || state >= text.size() || text[state] != 'Z';
}

bool RoomServerChoice::ServesHere() const {
    return ProcessRuns(_servingPid);
}

bool RoomServerChoice::ServeIfFree() {
    if (!_embedded) return false;
    if (ServesHere()) return true;
    _servingPid = 0;
    // The serving process tells on its standard output whether it serves: a file, since it outlives us.
    QTemporaryFile answer(QDir::tempPath() + QStringLiteral("/cardroom-serving-XXXXXX"));
    if (!answer.open()) return false;
    const QString program = _serverProgram.empty() ? QCoreApplication::applicationFilePath()
                                                   : QString::fromStdString(_serverProgram);
    QProcess serving;
    serving.setProgram(program);
    serving.setArguments(
        {QString::fromLatin1(ServingProcess::ServeFlag), QStringLiteral("--port"), QString::number(_port)});
    serving.setStandardInputFile(QProcess::nullDevice());
    serving.setStandardOutputFile(answer.fileName());
    // Its log goes beside the answer, not to this window's output, which it outlives.
    serving.setStandardErrorFile(QDir::tempPath() + QStringLiteral("/cardroom-room-server.log"),
                                 QIODevice::Append);
    qint64 pid = 0;
    if (!serving.startDetached(&pid)) {
        Log::Warning("could not start the room server " + program.toStdString());
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    QByteArray line;
    bool ended = false;  // a process that ended has said all it will
    while (!line.endsWith('\n') && !ended && waited.elapsed() < ServingStartMs) {
        QThread::msleep(ServingPollMs);
        ended = !ProcessRuns(pid);
        answer.seek(0);
        line = answer.readAll();
    }
    const QString said = QString::fromUtf8(line).trimmed();
    const QString listening = QString::fromLatin1(ServingProcess::ListeningPrefix);
    if (!said.startsWith(listening)) {
        // Most likely another server holds the port already: its rooms are the ones to join.
        Log::Info("joining the rooms served on " + _url + " (" + said.toStdString() + ")");
        return false;
    }
    _servingPid = pid;
    UseUrl(said.mid(listening.size()).toStdString());
    Log::Info("serving rooms on " + _url + " in process " + std::to_string(pid));
    return true;
}

std::unique_ptr<RoomTransport> RoomServerChoice::Open(std::shared_ptr<RoomInbox> inbox) {
    ServeIfFree();
    return _connector->Open(std::move(inbox));
}

void RoomServerChoice::UseUrl(std::string url) {
    _url = std::move(url);
    _connector = std::make_shared<WebSocketRoomConnector>(_url);
}

}  // namespace cardroom
