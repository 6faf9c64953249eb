#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RoomService/RoomTransport.h"

namespace cardroom {

// Where the app's rooms are served. Configured servers (`--server`, or the "roomServer" setting) are used as
// they are. Otherwise the rooms are served on this machine: at its first connection the app starts the room
// server in a process of its own on the loopback port (ServingProcess), and when another server already holds
// the port it joins that one, so windows on one machine play each other out of the box. The serving process
// outlives the window that started it while other windows use it; once it has ended, the next connection of
// any window starts another.
class RoomServerChoice final : public RoomConnector {
public:
    // The setting naming a room server to use instead of serving rooms here.
    static constexpr const char* PrefRoomServer = "roomServer";
    // The servers to use: `commandLine` if given, else the current device's setting; empty for the embedded
    // default. Either may name several servers of one deployment, separated by commas. A setting with an
    // entry that is no ws:// or wss:// address is logged and ignored.
    static std::string Configured(const std::string& commandLine);
    // The addresses of a comma-separated list, without empty entries.
    static std::vector<std::string> SplitList(const std::string& list);

    // `configured`: ws:// or wss:// URLs separated by commas, or empty for the embedded default on `port`
    // (0: any free port, for tests). `serverProgram` is started to serve (empty: this process's own
    // program, whose main serves when given ServingProcess::ServeFlag).
    RoomServerChoice(std::string configured, std::uint16_t port, std::string serverProgram = {});
    RoomServerChoice(const RoomServerChoice&) = delete;
    RoomServerChoice& operator=(const RoomServerChoice&) = delete;

    // Starts the serving process when no server is configured and none that this app started still runs,
    // and the port is free; true when a serving process that this app started serves the rooms afterwards.
    // Open calls it before each connection.
    bool ServeIfFree();
    std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) override;
    // What the room service connects through: this choice for the embedded default, else one connector per
    // configured server, in the order given (the service moves to the next when a connection is lost).
    std::vector<std::shared_ptr<RoomConnector>> Connectors(
        const std::shared_ptr<RoomServerChoice>& self) const;

    // The URL connections go to (the first configured server).
    const std::string& Url() const { return _url; }
    bool Embedded() const { return _embedded; }
    // Whether the rooms are served by a process this app started, which still runs.
    bool ServesHere() const;
    // Whether the process of that id runs (and has not merely ended unreaped).
    static bool ProcessRuns(std::int64_t pid);
    // That process's id, or 0.
    std::int64_t ServingProcessId() const { return _servingPid; }

private:
    void UseUrl(std::string url);

    bool _embedded;
    std::uint16_t _port;
    std::string _serverProgram;
    std::string _url;
    std::vector<std::string> _configured;
    std::int64_t _servingPid = 0;
    std::shared_ptr<RoomConnector> _connector;  // the WebSocket connector to _url
};

}  // namespace cardroom
