#include "PlaySession.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <thread>

#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/SeatLevels.h"
#include "Games/GameBase.h"
#include "Network/WebSocketRoomConnector.h"
#include "Platform/DeviceContext.h"
#include "Platform/Log.h"
#include "RoomService/RoomService.h"
#include "UI/TeamDialog.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::sim {

namespace {

using Json = nlohmann::json;
using WallClock = std::chrono::steady_clock;

constexpr const char* AppVersion = "2";
// Every game begins with the state of value 0; each write of it after the room's creation ends a game.
constexpr std::int32_t FirstState = 0;
// Error lines kept per device to explain a failed run.
constexpr std::size_t KeptErrors = 3;

double Since(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

Json ToJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return Json(v);
        },
        value);
}

Json ToJson(const PropertyTable& table) {
    Json object = Json::object();
    for (const auto& [key, value] : table) object[key] = ToJson(value);
    return object;
}

// One simulated device: its context, room screen, game controller and the driver of its human.
struct SimDevice {
    SimDevice(const std::string& name, std::int32_t seed, std::int32_t driverSeed)
        : context(DeviceContext::Options{name, nullptr, nullptr, seed}), driverRandom(driverSeed) {
        context.Log().ToStderr(false);
        context.Log().SetListener([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Error) return;
            ++errors;
            if (firstErrors.size() < KeptErrors) firstErrors.push_back(line);
        });
    }
    ~SimDevice() {
        DeviceScope scope(context);
        driver.reset();
        if (rum) rum->SetActive(false);
        game.reset();
    }

    RoomService& Room() { return RoomService::Of(context); }
    template <class Work>
    decltype(auto) With(Work&& work) {
        DeviceScope scope(context);
        return work();
    }
    bool GameRunning() const { return game && game->ActiveSelf(); }

    DeviceContext context;
    SubtractiveRandom driverRandom;
    Rum* rum = nullptr;
    std::unique_ptr<GameBase> game;
    std::unique_ptr<HumanDriver> driver;
    std::int64_t errors = 0;
    std::vector<std::string> firstErrors;
    // What the device may still send the server now, and when and at which count that was worked out.
    double sendTokens = 0;
    std::uint64_t sendsCounted = 0;
    WallClock::time_point tokensAt = WallClock::now();
};

// One device's view of the room: every change the service applied, in the room's order. A device that lost
// its connection gets what changed meanwhile as one change, so from then on its watch may have missed a
// game's end (Gapped): the run counts with the first device's watch that never lost the room.
class RoomWatch final : public RoomServiceListener {
public:
    // `lineByLine`: each change reaches the trace as it arrives (for whoever follows a run over a network).
    RoomWatch(RoomService& room, std::ostream* trace, bool lineByLine = false)
        : _room(room), _trace(trace), _lineByLine(lineByLine) {}

    void Start() {
        if (_trace) *_trace << Json{{"initial", ToJson(_room.RoomProperties())}}.dump() << '\n';
        _room.AddListener(this);
    }
    void Stop() {
        _room.RemoveListener(this);
        if (_trace) _trace->flush();
    }

    void OnConnectionLost(std::int32_t) override { Gapped = true; }

    void OnRoomPropertiesChanged(const PropertyTable& changed) override {
        if (_trace) {
            *_trace << Json{{"changed", ToJson(changed)}}.dump() << '\n';
            if (_lineByLine) _trace->flush();
        }
        const auto step = _room.RoomProperties().GetInt(GameBase::PropStep).value_or(0);
        if (step != Step) {
            Step = step;
            ++Progress;
        }
        if (changed.GetInt(GameBase::PropState) == FirstState && step > 0) {
            ++GamesCompleted;
            CompletedStep = step;
            CompletedSequence = _room.CurrentRoom().sequence;
            const std::vector<std::int32_t> before = Points;
            Points.clear();
            for (std::int32_t seat = 0; seat < _room.CurrentRoom().maxPlayers; ++seat)
                Points.push_back(_room.RoomProperties().GetInt(Player::PropPoints(seat)).value_or(0));
            CountWins(before);
        }
    }

    std::int64_t GamesCompleted = 0;
    std::vector<std::int64_t> Wins;
    std::int32_t CompletedStep = 0;
    std::uint64_t CompletedSequence = 0;
    std::vector<std::int32_t> Points;
    std::int32_t Step = 0;
    std::uint64_t Progress = 0;
    bool Gapped = false;

private:
    void CountWins(const std::vector<std::int32_t>& before) {
        Wins.resize(Points.size(), 0);
        std::vector<std::int64_t> gains;
        for (std::size_t seat = 0; seat < Points.size(); ++seat)
            gains.push_back(std::int64_t{Points[seat]} - (seat < before.size() ? before[seat] : 0));
        if (gains.empty()) return;
        const auto [least, most] = std::minmax_element(gains.begin(), gains.end());
        if (*least == *most) return;
        for (std::size_t seat = 0; seat < gains.size(); ++seat)
            if (gains[seat] == *most) ++Wins[seat];
    }

    RoomService& _room;
    std::ostream* _trace;
    bool _lineByLine;
};

class Session {
public:
    Session(const PlayGame& game, const PlayOptions& options) : _game(game), _options(options) {}

    PlayResult Run() {
        const auto start = WallClock::now();
        try {
            Setup();
            PlayGames();
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        if (!_watches.empty()) {
            StopWatches();
            if (!_result.Failure.empty()) {
                const RoomWatch& watch = Watch();
                _result.GamesCompleted = watch.GamesCompleted;
                _result.Steps = watch.Step;
                _result.Points = watch.Points;
                _result.Wins = watch.Wins;
            }
        }
        _result.WallSeconds = Since(start);
        if (!_devices.empty()) _result.SimulatedSeconds = _devices.front().context.GetClock().Now();
        for (SimDevice& device : _devices) {
            _result.Errors += device.errors;
            _result.RetriedRequests += device.Room().RetriedRequests();
            for (const std::string& line : device.firstErrors)
                _result.ErrorLines.push_back(device.context.Name() + ": " + line);
        }
        return _result;
    }

private:
    void Fail(const std::string& why) {
        if (_result.Failure.empty()) _result.Failure = why;
        ++_result.Errors;
    }

    // ---- Setting up: devices, connection, room, seats

    void Setup() {
        SubtractiveRandom seeds(_options.Seed);
        const bool online = _options.Devices > 1 || _options.Server;
        std::string suffix;
        if (_options.Server) suffix = "-" + std::to_string(std::random_device{}());
        if (online && !_options.Server) {
            LocalRoomServer::Options serverOptions;
            serverOptions.delaySeed = seeds.Next();
            _server = std::make_unique<LocalRoomServer>(serverOptions);
        }
        std::vector<std::shared_ptr<RoomConnector>> remotes;
        for (std::size_t at = 0; _options.Server && at <= _options.Server->size();) {
            const std::size_t comma = std::min(_options.Server->find(',', at), _options.Server->size());
            remotes.push_back(
                std::make_shared<WebSocketRoomConnector>(_options.Server->substr(at, comma - at)));
            at = comma + 1;
        }
        for (std::int32_t i = 0; i < _options.Devices; ++i) {
            const std::string name = "device" + std::to_string(i) + suffix;
            const std::int32_t deviceSeed = seeds.Next();
            SimDevice& device = _devices.emplace_back(name, deviceSeed, seeds.Next());
            device.sendTokens = _options.MessagesPerSecond;
            RoomService& room = device.Room();
            room.SetLocalPlayerName(name);
            if (!online)
                room.SetOfflineMode(true);
            else if (!remotes.empty())
                room.SetConnectors(ServersFrom(remotes, static_cast<std::size_t>(i)));
            else
                _server->Attach(device.context, _options.Delay);
            if (online) room.Connect(AppVersion);
            MakeScreen(device);
        }
        WaitFor("connecting", [this] {
            return AllDevices(
                [](SimDevice& d) { return d.Room().CurrentState() == RoomService::State::InLobby; });
        });
        _roomName = "sim-" + std::to_string(_options.Seed) + suffix;
        CreateRoom(_devices.front());
        StartWatch(_devices.front(), _options.Trace);
        Enter(_devices.front());
        for (std::size_t i = 1; i < _devices.size(); ++i) {
            _devices[i].Room().JoinRoom(_roomName);
            WaitFor("joining", [&] { return _devices[i].Room().InRoom(); });
            StartWatch(_devices[i], nullptr);
            Enter(_devices[i]);
        }
        WaitFor("seating", [this] {
            SeatBots();
            return AllDevices([](SimDevice& d) { return d.GameRunning(); });
        });
    }

    // Device i starts on server i mod n and, when it loses its connection, goes on to the ones after it.
    static std::vector<std::shared_ptr<RoomConnector>> ServersFrom(
        const std::vector<std::shared_ptr<RoomConnector>>& servers, std::size_t device) {
        std::vector<std::shared_ptr<RoomConnector>> list;
        for (std::size_t k = 0; k < servers.size(); ++k)
            list.push_back(servers[(device + k) % servers.size()]);
        return list;
    }

    void StartWatch(SimDevice& device, std::ostream* trace) {
        _watches.push_back(std::make_unique<RoomWatch>(device.Room(), trace, _options.Server.has_value()));
        _watches.back()->Start();
    }
    void StopWatches() {
        for (auto& watch : _watches) watch->Stop();
    }
    // The watch that saw every change: the first device's unless it lost the room for a while. When every
    // device lost it, the first device's is the best there is; the run then fails (Agreed).
    RoomWatch& Watch() {
        for (auto& watch : _watches)
            if (!watch->Gapped) return *watch;
        return *_watches.front();
    }

    void MakeScreen(SimDevice& device) {
        DeviceScope scope(device.context);
        device.rum = Rum::Instance();
        SeatLevels::Current().BySeat = _options.SeatLevels;
        device.game = _game.MakeController();
        device.game->SetAgreementCheck(true);
        device.rum->RegisterGame(_game.Game, device.game.get());
    }

    void CreateRoom(SimDevice& device) {
        PropertyTable props = _game.InitialProperties();
        props.Set("game", static_cast<std::int32_t>(_game.Game));
        props.Set("speed", _options.Speed);
        if (_options.Level) props.Set(PropBotLevel, std::string(BotLevelName(*_options.Level)));
        RoomOptions room;
        room.maxPlayers = _options.Seats;
        room.lobbyProperties = {"game", "speed"};
        if (_options.Level) room.lobbyProperties.push_back(PropBotLevel);
        for (std::int32_t seat = 0; seat < _options.Seats; ++seat) {
            props.Set(Player::PropId(seat), PropertyValue{});
            room.lobbyProperties.push_back(Player::PropCountry(seat));
        }
        room.initialProperties = std::move(props);
        device.Room().CreateRoom(_roomName, std::move(room));
        WaitFor("creating the room", [&] { return device.Room().InRoom(); });
    }

    void Enter(SimDevice& device) {
        DeviceScope scope(device.context);
        device.rum->SetActive(true);
    }

    // The first device's master client puts a bot into each free seat once every device has its own seat;
    // one at a time, since each takes the first seat that this device knows to be free.
    void SeatBots() {
        if (!AllDevices([](SimDevice& d) { return d.With([] { return Rum::Me() != nullptr; }); })) return;
        SimDevice& master = _devices.front();
        DeviceScope scope(master.context);
        const auto seated = Rum::Players().size();
        if (seated == static_cast<std::size_t>(_options.Seats) || seated == _botRequestedAt) return;
        if (!master.rum->AddBotButton.ActiveSelf()) return;
        _botRequestedAt = seated;
        master.rum->AddBotButton.Click();
    }

    // A device asked for its side picks the team with fewer seated players, the first on a tie.
    static void ChooseTeam(SimDevice& device) {
        DeviceScope scope(device.context);
        TeamDialog* dialog = TeamDialog::Instance();
        if (!dialog || !dialog->ActiveSelf()) return;
        auto teams = dialog->TeamPlayers();
        if (teams[Team::Second].size() < teams[Team::First].size())
            dialog->SecondTeamButton.Click();
        else
            dialog->FirstTeamButton.Click();
    }

    // ---- Playing

    void PlayGames() {
        double lastProgressAt = Now();
        auto lastProgressWall = WallClock::now();
        const RoomWatch* watching = &Watch();
        std::uint64_t progress = watching->Progress;
        while (Watch().GamesCompleted < _options.Games) {
            StepAll();
            const RoomWatch& watch = Watch();
            if (&watch != watching || watch.Progress != progress) {
                watching = &watch;
                progress = watch.Progress;
                lastProgressAt = Now();
                lastProgressWall = WallClock::now();
            } else if (Now() - lastProgressAt > _options.StallSeconds &&
                       Since(lastProgressWall) >= _options.StallWallSeconds) {
                return Fail("the game stood still at step " + std::to_string(watch.Step));
            }
        }
        const RoomWatch& watch = Watch();
        _result.GamesCompleted = watch.GamesCompleted;
        _result.Steps = watch.CompletedStep;
        _result.Points = watch.Points;
        _result.Wins = watch.Wins;
        StopWatches();
        // Every device receives the last completed game before the points are compared.
        const std::uint64_t sequence = watch.CompletedSequence;
        WaitFor("the last change to arrive", [&] {
            return AllDevices([&](SimDevice& d) { return d.Room().CurrentRoom().sequence >= sequence; });
        });
        _result.Agreed = Agreed();
    }

    bool Agreed() {
        for (SimDevice& device : _devices) {
            const std::string name = device.context.Name() + ": ";
            if (!device.game)
                _result.Disagreements.push_back(name + "no game");
            else if (device.game->StatesRun() == 0)
                _result.Disagreements.push_back(name + "ran no state");
            else if (device.game->Disagreements() != 0)
                _result.Disagreements.push_back(name + std::to_string(device.game->Disagreements()) +
                                                " stack checks failed");
            for (const Player* player : device.With([] { return Rum::Players(); })) {
                const auto seat = static_cast<std::size_t>(player->Seat);
                if (seat < _result.Points.size() && player->Points == _result.Points[seat]) continue;
                _result.Disagreements.push_back(name + "seat " + std::to_string(player->Seat) + " shows " +
                                                std::to_string(player->Points) + " points");
            }
        }
        if (Watch().Gapped) _result.Disagreements.push_back("every device lost the room for a while");
        return _result.Disagreements.empty();
    }

    void StepAll() {
        if (_options.Server) Pace();
        for (SimDevice& device : _devices) {
            device.context.Advance(_options.Frame);
            DeviceScope scope(device.context);
            if (!device.GameRunning()) {
                ChooseTeam(device);
                continue;
            }
            if (!device.driver && _game.MakeDriver) {
                device.driver = _game.MakeDriver(_options.Driver, *device.game, device.driverRandom);
                if (!device.driver) _game.MakeDriver = nullptr;
            }
            if (device.driver) device.driver->Act();
        }
    }

    // Holds the next frame until every device may send again at the server's pace. A frame's writes cannot
    // wait, so a device may pass its share by what one frame sends; the next frame then waits for it. While a
    // device waits out a refusal's back-off or is on its way back into the room, frames keep to the wall
    // clock, so that the back-off, the reconnection's delays and its window give the servers the time they
    // count in (a dead node's lease runs out in wall time).
    void Pace() {
        const double rate = _options.MessagesPerSecond;
        double wait = 0;
        const auto now = WallClock::now();
        for (SimDevice& device : _devices) {
            if (device.Room().BackingOff() ||
                device.Room().CurrentState() == RoomService::State::Reconnecting)
                wait = std::max(wait, _options.Frame);
            if (rate <= 0) continue;
            const double refill = std::chrono::duration<double>(now - device.tokensAt).count() * rate;
            const std::uint64_t sent = device.Room().SentRequests();
            device.sendTokens =
                std::min(rate, device.sendTokens + refill) - static_cast<double>(sent - device.sendsCounted);
            device.sendsCounted = sent;
            device.tokensAt = now;
            if (device.sendTokens < 0) wait = std::max(wait, -device.sendTokens / rate);
        }
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

    double Now() { return _devices.front().context.GetClock().Now(); }

    template <class Condition>
    void WaitFor(const std::string& what, Condition condition) {
        const auto start = WallClock::now();
        while (!condition()) {
            if (Since(start) > _options.SetupWallSeconds) throw std::runtime_error("timed out " + what);
            StepAll();
        }
    }

    template <class Predicate>
    bool AllDevices(Predicate predicate) {
        for (SimDevice& device : _devices)
            if (!predicate(device)) return false;
        return true;
    }

    PlayGame _game;
    PlayOptions _options;
    std::unique_ptr<LocalRoomServer> _server;
    std::deque<SimDevice> _devices;
    std::vector<std::unique_ptr<RoomWatch>> _watches;  // by device, as each entered the room
    std::string _roomName;
    std::size_t _botRequestedAt = 0;
    PlayResult _result;
};

}  // namespace

std::string Explain(const PlayResult& result) {
    std::string text = result.Failure;
    for (const auto* lines : {&result.Disagreements, &result.ErrorLines})
        for (const std::string& line : *lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

PlayResult Play(const PlayGame& game, const PlayOptions& options) {
    return Session(game, options).Run();
}

}  // namespace cardroom::sim
