#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Games/BotLevel.h"
#include "Play.h"
#include "RoomService/LocalRoomServer.h"

namespace cardroom::sim {

struct PlayOptions {
    std::int32_t Seats = 2;
    std::int64_t Games = 1;
    std::int32_t Devices = 1;  // 1 without a server: an offline room; else one online room they share
    DriverKind Driver = DriverKind::Bot;
    std::int32_t Seed = 1;
    // A cardroomd URL, or several parted by commas (nodes of one store: device i plays on node i mod n); the
    // in-process service when none.
    std::optional<std::string> Server;
    // Messages a second, in wall time, that each device sends the server at most, with bursts of as many;
    // 0: as fast as the simulated clock makes them. A simulated game runs far faster than real time, and a
    // server takes only so many messages a second from one connection.
    double MessagesPerSecond = 0;
    DeliveryDelay Delay;  // of what each device receives (in-process service only)
    std::int32_t Speed = 0;
    // The room's "level" for its computer players; none writes no such key (the classic level).
    std::optional<BotLevel> Level;
    // Levels by seat that every device gives its seats whatever the room says; empty for none.
    std::vector<BotLevel> SeatLevels;
    std::ostream* Trace = nullptr;  // JSON Lines of the room's changes
    double Frame = 1.0 / 60;        // simulated seconds per frame
    // A run fails when the room's step stands still this long, in simulated seconds and in wall seconds
    // (over a real network the simulated time runs on while a message travels) ...
    double StallSeconds = 600;
    double StallWallSeconds = 5;
    // ... or when joining and seating take longer than this (wall seconds; a real server may be slow).
    double SetupWallSeconds = 20;
};

struct PlayResult {
    // Also of a run that stopped early: the games and steps its trace holds.
    std::int64_t GamesCompleted = 0;
    std::int32_t Steps = 0;
    std::vector<std::int32_t> Points;  // by seat, as the room holds them after the last completed game
    // By seat, the completed games that seat won: it gained most, and someone gained less (a team's seats
    // gain alike, so both win).
    std::vector<std::int64_t> Wins;
    bool Agreed = false;
    std::int64_t Errors = 0;            // error log lines of every device, and failures of the run itself
    std::uint64_t RetriedRequests = 0;  // sent again after the server refused them over its rate
    double SimulatedSeconds = 0;
    double WallSeconds = 0;
    std::string Failure;  // why the run stopped early, if it did
    // Why the devices did not agree, device by device ("device1: 2 stack checks failed" ...), and the first
    // error lines each device logged ("device1: Stacks differ from the room at step 12").
    std::vector<std::string> Disagreements;
    std::vector<std::string> ErrorLines;
};

// Everything a run that did not pass can tell about why: its failure, the disagreements and the error lines,
// one per line.
std::string Explain(const PlayResult& result);

// Plays `options.Games` games of one game: every device sits one human, played by a driver through the human
// path; the first device's master client fills the other seats with bots. The run is reproducible from the
// seed (with the in-process service).
PlayResult Play(const PlayGame& game, const PlayOptions& options);

}  // namespace cardroom::sim
