// `play`: devices play a game through the human path and report what the room went through.
#include <charconv>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "Args.h"
#include "Catalogue/GameCatalogue.h"
#include "Commands.h"
#include "PlaySession.h"
#include "StrongMoves.h"

namespace cardroom::sim {

namespace {

// Against a server the devices send at most this many messages a second unless --pace says otherwise: half
// the rate a cardroomd takes from a connection by default, which leaves room for a server that counts a
// costly request as more than one.
constexpr double DefaultServerPace = 100;

// Without the option the driver is Bot. A given name must match exactly, in lower case: "Bot" or
// an empty value ends in the usage error instead of falling back.
DriverKind DriverOption(const Args& args) {
    if (!args.Has("driver")) return DriverKind::Bot;
    const std::string name = args.String("driver");
    if (name == "bot") return DriverKind::Bot;
    if (name == "monkey") return DriverKind::Monkey;
    if (name == "idle") return DriverKind::Idle;
    throw UsageError("--driver must be bot, monkey or idle, got '" + name + "'");
}

// "A-B" milliseconds, or one number for both.
DeliveryDelay DelayOption(const Args& args) {
    // Without the option the result is a value-initialised DeliveryDelay.
    if (!args.Has("delay-ms")) return {};
    const std::string text = args.String("delay-ms");
    // The first dash splits the range. "-5" therefore has an empty low part and "5-10-20" the high
    // part "10-20", and parse refuses both.
    const auto dash = text.find('-');
    auto parse = [&](std::string_view part) {
        int value = -1;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops quietly at the first character that is no digit, so the end check is
        // what refuses "5ms". It also accepts a minus sign, so "5--3" parses its high part as -3
        // and only the range test catches it. A number too big for int comes back as an error.
        if (error != std::errc() || end != part.data() + part.size() || part.empty() || value < 0)
            throw UsageError("--delay-ms must be A-B milliseconds with 0 <= A <= B, got '" + text + "'");
        return value;
    };
    const std::string_view all(text);
    const int low = parse(dash == std::string::npos ? all : all.substr(0, dash));
    const int high = dash == std::string::npos ? low : parse(all.substr(dash + 1));
    if (low > high)
        throw UsageError("--delay-ms must be A-B milliseconds with 0 <= A <= B, got '" + text + "'");
    // Milliseconds become seconds; the floating-point divisor keeps the fraction, so "20-80" gives
    // 0.02 and 0.08.
    return {low / 1000.0, high / 1000.0};
}

// Checks the name before BotLevelOf sees it, so an unknown or empty one becomes a usage error.
// `option` is the flag to name in that message, as --bot-level and --levels share this check.
BotLevel LevelOption(const std::string& name, const std::string& option) {
    if (name != "classic" && name != "strong")
        throw UsageError(option + " must be classic or strong, got '" + name + "'");
    return BotLevelOf(name);
}

// The fallback is returned without being checked against `allowed`; only a value from the command
// line is.
std::int32_t OneOf(const Args& args, const std::string& name, std::int32_t fallback,
                   std::initializer_list<std::int32_t> allowed) {
    if (!args.Has(name)) return fallback;
    const std::int32_t value = args.Int32(name);
    for (std::int32_t a : allowed)
        if (a == value) return value;
    throw UsageError("--" + name + " does not allow " + std::to_string(value));
}

// Seats are read first because the limit on devices and the length of --levels both depend on
// them.
PlayOptions Options(const Args& args) {
    PlayOptions options;
    options.Seats = OneOf(args, "seats", 2, {2, 4});
    options.Games = args.NonNegative("games");
    if (options.Games < 1) throw UsageError("--games must be at least 1");
    options.Devices = args.Has("devices") ? args.Int32("devices") : 1;
    if (options.Devices < 1 || options.Devices > options.Seats)
        throw UsageError("--devices must be from 1 to the number of seats");
    options.Driver = DriverOption(args);
    // The mask clears the top bit, so a random seed fits a non-negative int32. The summary prints
    // the seed, so it can be given again with --seed.
    options.Seed = args.Has("seed") ? args.Int32("seed")
                                    : static_cast<std::int32_t>(std::random_device{}() & 0x7fffffffu);
    if (args.Has("server")) options.Server = args.String("server");
    if (args.Has("pace") && !options.Server) throw UsageError("--pace needs --server");
    // A pace of 0 switches the message limit off, since the session skips its send budget when the
    // rate is not positive.
    options.MessagesPerSecond =
        args.Has("pace") ? static_cast<double>(args.NonNegative("pace")) : DefaultServerPace;
    options.Delay = DelayOption(args);
    options.Speed = OneOf(args, "speed", 0, {0, 1});
    if (args.Has("bot-level")) options.Level = LevelOption(args.String("bot-level"), "--bot-level");
    if (args.Has("levels")) {
        const std::string text = args.String("levels");
        std::size_t from = 0;
        // With `<=`, a trailing comma leads to one more pass with an empty name, which LevelOption
        // refuses. For "classic,strong" `from` goes 0, 8, 15 and the loop ends, 15 being past the
        // size of 14.
        while (from <= text.size()) {
            const std::size_t comma = std::min(text.find(',', from), text.size());
            options.SeatLevels.push_back(LevelOption(text.substr(from, comma - from), "--levels"));
            from = comma + 1;
        }
        if (static_cast<std::int32_t>(options.SeatLevels.size()) != options.Seats)
            throw UsageError("--levels must name one level per seat, got '" + text + "'");
    }
    return options;
}

}  // namespace

// Returns 0 for a passed run and 1 for a failed one; wrong options throw before anything is
// played. The summary goes to `out`, explanations to stderr.
int PlayCommand(const std::vector<std::string>& words, std::ostream& out) {
    Args args(words, {"game", "seats", "games", "devices", "driver", "seed", "server", "delay-ms", "speed",
                      "trace", "pace", "bot-level", "levels", "move-times"});
    const std::string code = args.String("game");
    const auto gameName = ParseGameCode(code);
    if (!gameName) throw UsageError("unknown game '" + code + "' (" + GameCodeList() + ")");
    PlayOptions options = Options(args);
    const PlayGame* game = FindPlayGame(*gameName);
    if (!game) throw UsageError("the game '" + code + "' cannot be played yet");
    // Declared outside the `if` because options.Trace points to it for the whole run.
    std::ofstream trace;
    if (args.Has("trace")) {
        trace.open(args.String("trace"), std::ios::trunc);
        if (!trace) throw std::runtime_error("cannot write the trace file '" + args.String("trace") + "'");
        options.Trace = &trace;
    }

    // The list outlives a call, so it is emptied to keep moves timed earlier in the process out of
    // this run's file.
    StrongMoveMicros().clear();
    const PlayResult result = Play(*game, options);
    if (args.Has("move-times")) {
        std::ofstream times(args.String("move-times"), std::ios::trunc);
        if (!times)
            throw std::runtime_error("cannot write the move times file '" + args.String("move-times") + "'");
        for (std::int64_t micros : StrongMoveMicros()) times << micros << '\n';
    }
    std::vector<std::string> levels;
    for (std::int32_t seat = 0; seat < options.Seats; ++seat) {
        // A seat's level comes from --levels, else from --bot-level, else it is classic.
        // SeatLevels is either empty or has one entry per seat.
        const auto seatLevel = static_cast<std::size_t>(seat) < options.SeatLevels.size()
                                   ? options.SeatLevels[static_cast<std::size_t>(seat)]
                                   : options.Level.value_or(BotLevel::Classic);
        levels.emplace_back(BotLevelName(seatLevel));
    }
    if (!result.Failure.empty()) std::cerr << "cardroom-sim: " << result.Failure << '\n';
    const nlohmann::json summary = {{"game", code},
                                    {"seats", options.Seats},
                                    {"devices", options.Devices},
                                    {"seed", options.Seed},
                                    {"gamesCompleted", result.GamesCompleted},
                                    {"steps", result.Steps},
                                    {"levels", levels},
                                    {"points", result.Points},
                                    {"wins", result.Wins},
                                    {"agreed", result.Agreed},
                                    {"errors", result.Errors},
                                    {"simulatedSeconds", result.SimulatedSeconds},
                                    {"wallSeconds", result.WallSeconds}};
    out << summary.dump() << '\n';
    // A run that stalls or times out fails here too, because the session counts its failure as an
    // error.
    const bool passed = result.GamesCompleted == options.Games && result.Agreed && result.Errors == 0;
    if (!passed)
        for (const auto* lines : {&result.Disagreements, &result.ErrorLines})
            for (const std::string& line : *lines) std::cerr << "cardroom-sim: " << line << '\n';
    return passed ? 0 : 1;
}

}  // namespace cardroom::sim
