#include "RoomServerChoice.h"

#include <cstdio>
#include <stdexcept>

#include "Network/WebSocketRoomConnector.h"
#include "Platform/Log.h"
#include "Platform/Preferences.h"
#include "RoomServer.h"

namespace cardroom {

namespace {

std::string LoopbackUrl(std::uint16_t port) {
    return "ws://127.0.0.1:" + std::to_string(port);
}

server::ServerSettings EmbeddedSettings(std::uint16_t port) {
    server::ServerSettings settings;
    settings.address = "127.0.0.1";  // never reachable from other machines
    settings.port = port;
    settings.threads = 1;  // a few windows on one machine
    return settings;
}

// The server logs from its own threads, where no device is current, one whole line at a time.
void ServerLine(std::string_view line) {
    std::fprintf(stderr, "room server: %.*s\n", static_cast<int>(line.size()), line.data());
}

bool IsWebSocketUrl(const std::string& url) {
    return url.starts_with("ws://") || url.starts_with("wss://");
}

}  // namespace

std::string RoomServerChoice::Configured(const std::string& commandLine) {
    if (!commandLine.empty()) return commandLine;
    std::string stored = Preferences::GetString(PrefRoomServer);
    if (stored.empty() || IsWebSocketUrl(stored)) return stored;
    Log::Warning("the roomServer setting is no ws:// or wss:// address; serving rooms here instead of " +
                 stored);
    return {};
}

RoomServerChoice::RoomServerChoice(std::string configured, std::uint16_t port)
    : _embedded(configured.empty()), _port(port) {
    UseUrl(_embedded ? LoopbackUrl(port) : std::move(configured));
}

RoomServerChoice::~RoomServerChoice() {
    if (_server) _server->Stop();
}

bool RoomServerChoice::ServeIfFree() {
    if (!_embedded || _server) return ServesHere();
    auto embedded = std::make_unique<server::RoomServer>();
    try {
        embedded->Start(EmbeddedSettings(_port), ServerLine);
    } catch (const std::runtime_error& e) {
        // Most likely another app serves on the port already: its rooms are the ones to join.
        Log::Info("joining the rooms served on " + _url + " (" + e.what() + ")");
        return false;
    }
    _server = std::move(embedded);
    UseUrl(_server->Url());
    Log::Info("serving rooms on " + _url);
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
