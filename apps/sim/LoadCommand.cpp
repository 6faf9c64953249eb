// cardroom-sim load: rooms of clients writing compare-and-sets on a running cardroomd, measured; optionally
// beside a bare WebSocket echo server driven by the same number of connections.
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>
#include <random>
#include <sstream>
#include <thread>

#include "Args.h"
#include "Commands.h"
#include "Network/RoomProtocol.h"
#include "Network/TransportErrorCode.h"
#include "Network/WebSocketClient.h"
#include "RoomService/RoomErrorCode.h"

namespace cardroom::sim {

namespace {

using Clock = std::chrono::steady_clock;

// ReadOptions fills this in, and the defaults here stand for options the user leaves out. An empty
// `server` or `echo` skips that half of the command. A pid of 0 leaves out the memory figures and
// the server's share of the CPU figures.
struct LoadOptions {
    std::string server;
    std::string echo;
    int rooms = 100;
    int clients = 4;
    double seconds = 10;
    int rate = 0;  // writes a second per room; 0: every client writes as fast as it can
    int threads = 4;
    int idle = 0;
    int bytes = 200;    // the size of a delivered change, and of an echoed message
    int askers = 0;     // connections that ask for a random room, beside the rooms
    int askRate = 190;  // join-randoms a second per asker
    std::string trust;  // wss:// to a server with a private certificate: the PEM file to trust
    std::int32_t serverPid = 0;
    std::int32_t echoPid = 0;
};

// Used for the connections to the room service (members, askers and idle ones). The echo
// connections are opened without it.
WebSocketClientOptions ClientOptions(const LoadOptions& options) {
    WebSocketClientOptions client;
    client.trustedCertificates = options.trust;
    return client;
}

// A process's resident memory in bytes, from /proc; 0 when it cannot be read.
std::int64_t ResidentBytes(std::int32_t pid) {
    if (pid <= 0) return 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The line reads like "VmRSS:    2048 kB". stoll skips the blanks and stops at the unit, and
    // the factor 1024 turns the figure into bytes: 2048 gives 2097152.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return 0;
}

// A process's CPU time (user and system) in seconds, from /proc; 0 when it cannot be read.
double CpuSeconds(std::int32_t pid) {
    if (pid <= 0) return 0;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold blanks or a ')', so fields can be
    // counted reliably only after the last one. For "12 (a) b) S 1 ..." the text that is left
    // starts at " S 1".
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    // After the name: state, then ten counters before utime and stime.
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string skipped;
    for (int i = 0; i < 11; ++i) fields >> skipped;
    double user = 0, system = 0;
    fields >> user >> system;
    // The two fields are in clock ticks. At 100 ticks a second, 250 user and 50 system ticks give
    // 3 seconds.
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The CPU that the server and this load client spend while a run is measured: shows what each message
// costs whatever else the machine runs, and whether the client or the server is the busier side.
class CpuWatch {
public:
    // The starting readings are taken here, so the watch has to be constructed at the moment
    // measuring begins.
    explicit CpuWatch(std::int32_t serverPid)
        : _serverPid(serverPid), _server(CpuSeconds(serverPid)), _client(CpuSeconds(::getpid())) {}

    // Reads both clocks again and reports the difference since construction, so call it as soon as
    // the measured time is over. `seconds` is the wall time between the two and must not be zero.
    // With 2 s of CPU over 10 s and 400000 messages, it prints 5.0 us a message and 0.20 cores.
    void Report(std::ostream& out, std::uint64_t messages, double seconds) const {
        const double server = CpuSeconds(_serverPid) - _server;
        const double client = CpuSeconds(::getpid()) - _client;
        char text[160];
        // Microseconds of CPU per message for one second of CPU. With no messages it is 0, which
        // prints 0.0 us instead of dividing by zero.
        const double perMessage = messages ? 1e6 / double(messages) : 0;
        if (_serverPid)
            std::snprintf(
                text, sizeof text,
                "  CPU per message:        server %.1f us (%.2f cores), load client %.1f us (%.2f cores)\n",
                server * perMessage, server / seconds, client * perMessage, client / seconds);
        else
            std::snprintf(text, sizeof text, "  CPU per message:        load client %.1f us (%.2f cores)\n",
                          client * perMessage, client / seconds);
        out << text;
    }

private:
    std::int32_t _serverPid;
    double _server;
    double _client;
};

// Counts that many threads add to, and a condition the main thread waits for.
class Progress {
public:
    // A step larger than 1 lets one caller satisfy a whole wait at once, as a refused room does.
    void Add(int n = 1) {
        std::lock_guard guard(_lock);
        _count += n;
        _changed.notify_all();
    }
    // Returns false when the timeout passes first. The count is tested under the lock before
    // sleeping, so additions made before the call are not missed, and a count past the target also
    // ends the wait. The count is never reset: a later wait on the same Progress must ask for the
    // running total.
    bool WaitFor(int count, std::chrono::seconds timeout = std::chrono::seconds(60)) {
        std::unique_lock guard(_lock);
        return _changed.wait_for(guard, timeout, [&] { return _count >= count; });
    }
    int Count() {
        std::lock_guard guard(_lock);
        return _count;
    }

private:
    std::mutex _lock;
    std::condition_variable _changed;
    int _count = 0;
};

struct Quantiles {
    double p50 = 0, p99 = 0, max = 0;
};

// Takes the samples by value because it sorts them. No samples give all zeros.
Quantiles QuantilesOf(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    // Picks the sample at index q * n, rounded down. Of 200 sorted samples, p50 is index 100 and
    // p99 index 198; the min keeps the index inside the vector for a q of 1.
    auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, std::size_t(q * double(samples.size())))];
    };
    return {at(0.50), at(0.99), samples.back()};
}

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1000);
    return text;
}

std::string PerSecond(std::uint64_t count, double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f/s", double(count) / seconds);
    return text;
}

// What every client of a run adds to; only messages that arrive while the run is measured count.
struct Run {
    LoadOptions options;
    // Opens and closes the measured window. Messages outside it still drive the clients, but do
    // not enter the figures for deliveries, applied writes and refusals.
    std::atomic<bool> measuring{false};
    // Gates the sending of new writes and echo messages. It must be true before the first one is
    // started, and setting it to false makes the flat-out chains end at their next answer.
    std::atomic<bool> writing{false};
    std::atomic<std::uint64_t> sent{0}, applied{0}, deliveries{0}, refused{0}, failed{0}, lost{0};
    // In a server run, `connected` counts lobby entries of members and later of askers, `created`
    // counts rooms, and `ready` counts members that have seen their room full. In an echo run
    // `connected` counts opened sockets. `closed` counts ended connections, whether the run closed
    // them or they were lost.
    Progress connected, created, ready, closed;
    // Guards `refusal`, which handlers on several I/O threads may want to set while the main
    // thread reads it.
    std::mutex lock;
    std::string refusal;  // why a room could not be entered: the run cannot go on
};

class LoadClient;

// One room: the writes on their way to its members, and how long each took to reach the last of them.
struct LoadRoom {
    std::string name;
    // Not owned: the clients live in ServerRun's deque. The list is complete before the first
    // connection is opened and does not change afterwards, so it is read without the lock.
    std::vector<LoadClient*> members;
    // Tags writes uniquely within the room. The tag travels as property "w", so a delivery can be
    // matched with the moment its write was sent.
    std::atomic<std::int32_t> nextWrite{1};
    // Guards `pending` and `latencies`, which the members' handlers, the pacer and the main thread
    // use from different threads.
    std::mutex lock;
    struct Pending {
        Clock::time_point sent;
        int left;
    };
    std::map<std::int32_t, Pending> pending;
    std::vector<double> latencies;  // seconds

    // The count starts at the full number of members because the writer receives its own change
    // too.
    void Sent(std::int32_t write, Clock::time_point at) {
        std::lock_guard guard(lock);
        pending[write] = {at, static_cast<int>(members.size())};
    }
    // Every member calls this for the same write, and the call that brings `left` to 0 records the
    // latency. In a room of 4, three calls just count down and the fourth stores its arrival time
    // minus the sending time. A write that is no longer pending is ignored.
    void Delivered(std::int32_t write, Clock::time_point at) {
        std::lock_guard guard(lock);
        auto it = pending.find(write);
        if (it == pending.end()) return;
        if (--it->second.left > 0) return;
        latencies.push_back(std::chrono::duration<double>(at - it->second.sent).count());
        pending.erase(it);
    }
    // A refused write reaches nobody, so it is forgotten without leaving a latency.
    void Refused(std::int32_t write) {
        std::lock_guard guard(lock);
        pending.erase(write);
    }
};

// A room-service connection of the run under the identity `id`. A close the run did not begin (`closing`
// still false) counts as a lost connection.
std::shared_ptr<WebSocketClient> ConnectMember(Run& run, WebSocketIo& io, const WebSocketUrl& url,
                                               const std::string& id, const std::atomic<bool>& closing,
                                               std::function<void(std::string&&)> received) {
    WebSocketHandlers handlers;
    handlers.received = std::move(received);
    // `run` and `closing` are held by reference and must outlive the connection's handlers.
    // `closed` is raised for a lost connection as well, so the final wait for all closings does
    // not hang on one that has already gone.
    handlers.closed = [&run, &closing, id](const std::string& reason) {
        if (!closing) {
            ++run.lost;
            std::fprintf(stderr, "%s lost its connection: %s\n", id.c_str(), reason.c_str());
        }
        run.closed.Add();
    };
    return WebSocketClient::Connect(io, url, std::move(handlers), ClientOptions(run.options));
}

// One room member. Its handlers run on its connection's I/O thread; a paced write may start on the pacer's.
class LoadClient {
public:
    // One member per room has `creates` set. The room is held by reference and must stay at its
    // address.
    LoadClient(Run& run, LoadRoom& room, std::string id, bool creates)
        : _run(run), _room(room), _id(std::move(id)), _creates(creates) {}

    void Connect(WebSocketIo& io, const WebSocketUrl& url) {
        _client = ConnectMember(_run, io, url, _id, _closing, [this](std::string&& text) { Received(text); });
        Send(ConnectRequest{"load", _id, ""});
    }
    // The others join by name, so the creator has to enter first and its room must exist before
    // they are sent here.
    void EnterRoom() { _creates ? Create() : Send(JoinRoomRequest{_room.name}); }
    void Close() {
        // Set before closing, so that the closed handler does not take this for a lost connection.
        _closing = true;
        _client->Close();
    }

    // Writes step + 1 expecting the step last seen, unless a write of this client is on its way.
    bool Write() {
        // `writing` is tested first, so a call after the run has ended leaves `_busy` alone. The
        // exchange lets exactly one caller through when the pacer and an I/O thread arrive
        // together, which keeps one write per client in flight.
        if (!_run.writing || _busy.exchange(true)) return false;
        const std::int32_t write = _room.nextWrite++;
        const std::int32_t step = _step;
        // A refusal is matched to its write through this field, so it must be set before the
        // request goes out. One value is enough because a client has one write in flight.
        _outstanding = write;
        // Recorded before sending: a delivery that came in before the entry existed would be
        // ignored, and the write would stay pending with its count never reaching 0.
        _room.Sent(write, Clock::now());
        ++_run.sent;
        // With step 7 last seen, this asks for step 8 on condition that the step is still 7. When
        // several members write from the same step, the first to be applied moves it on and the
        // others are refused, which is the contention the run measures.
        Send(SetRoomPropertiesRequest{{{"step", step + 1}, {"w", write}, {"pad", Pad()}}, {{"step", step}}});
        return true;
    }

private:
    // With 200 bytes wanted and the id "c12-0-1" of 7 characters, the padding is 200 - 100 - 7 =
    // 93. A small `bytes` would make this negative, so it stops at 0.
    std::string Pad() const {
        // The rest of the delivered frame ("type", "sequence", "writer" ...) takes about 100 bytes.
        return std::string(static_cast<std::size_t>(std::max(0, _run.options.bytes - 100 - int(_id.size()))),
                           'x');
    }
    // The room holds exactly the run's clients, so it is full when the last one joins. The initial
    // step of 0 is what JoinedRoom reads and the first write expects.
    void Create() {
        RoomOptions options;
        options.maxPlayers = _run.options.clients;
        options.initialProperties = {{"step", 0}};
        Send(CreateRoomRequest{_room.name, options});
    }
    void Send(const ClientMessage& message) { _client->Send(RoomProtocol::Encode(message)); }

    // Text that does not decode to a server message is dropped. Otherwise visit picks the Handle
    // overload for the message's type.
    void Received(const std::string& text) {
        auto decoded = RoomProtocol::DecodeServerMessage(text);
        if (auto* message = std::get_if<ServerMessage>(&decoded))
            std::visit([&](const auto& m) { Handle(m); }, *message);
    }

    // Catches the message types with no overload of their own. Without it the visit would not
    // compile.
    template <class M>
    void Handle(const M&) {}
    // The exchange counts a client once even if the lobby is entered again; a second count would
    // let the wait for connections end before everyone is there.
    void Handle(const LobbyEntered&) {
        if (!_inLobby.exchange(true)) _run.connected.Add();
    }
    // The step is read without a check, relying on Create having put it into the room. Each member
    // reports `ready` once, when its own view of the room is full: the last to join finds it full
    // here, while the earlier ones get there through PlayerEntered. In a room of 4 the creator
    // starts at 1 and is ready after three entries.
    void Handle(const JoinedRoom& m) {
        if (m.created) _run.created.Add();
        _step = *m.room.properties.GetInt("step");
        _members = static_cast<int>(m.room.members.size());
        if (_members == _run.options.clients) _run.ready.Add();
    }
    void Handle(const PlayerEntered&) {
        if (++_members == _run.options.clients) _run.ready.Add();
    }
    void Handle(const PropertiesChanged& m) {
        // Taken before any lock, so that waiting for the room's lock does not add to the latency.
        const auto now = Clock::now();
        // A change without a step leaves the last one standing.
        _step = m.changes.GetInt("step").value_or(_step);
        // Done whether or not the run is measuring, since a write sent during the warm-up must
        // still be counted down and removed.
        if (auto write = m.changes.GetInt("w")) _room.Delivered(*write, now);
        const bool mine = m.writer == _id;
        // One applied write in a room of 4 adds 4 to `deliveries`, one from each member's handler,
        // but 1 to `applied`, from the writer's.
        if (_run.measuring) {
            ++_run.deliveries;
            if (mine) ++_run.applied;
        }
        // The writer gets no other answer to a write that succeeded: its own change coming back
        // frees it for the next one. This comes last because it may send that write at once.
        if (mine) Written();
    }
    void Handle(const RequestFailed& m) {
        if (m.request == CreateRoomRequest::Type || m.request == JoinRoomRequest::Type) {
            // Many members may be refused together; the first reason is kept for the error
            // message.
            std::lock_guard guard(_run.lock);
            if (_run.refusal.empty())
                _run.refusal =
                    _id + " could not enter " + _room.name + ": " + std::to_string(m.code) + " " + m.message;
            // Wakes the main thread, which finds the refusal and ends the run.
            _run.created.Add(_run.options.rooms);
            // The failed request may be a create or a join, so both waits are satisfied whatever
            // had been counted so far: with 100 rooms of 4, `created` gains 100 and `ready` 400.
            // ThrowIfRefused must therefore follow each of these waits, as their success alone
            // does not prove that the rooms are full.
            _run.ready.Add(_run.options.rooms * _run.options.clients);
            return;
        }
        // A mismatch is the normal result of losing the race for a step and is reported separately
        // from other refusals.
        if (_run.measuring) ++(m.code == RoomErrorCode::ExpectedMismatch ? _run.refused : _run.failed);
        _room.Refused(_outstanding);
        Written();
    }

    // The answer to this client's write is here; flat out, the next one goes at once.
    void Written() {
        // Cleared before the call below, or Write would find the client busy and the flat-out
        // chain would stop. In a paced run the pacer starts the next write.
        _busy = false;
        if (_run.options.rate == 0) Write();
    }

    Run& _run;
    LoadRoom& _room;
    const std::string _id;
    const bool _creates;
    std::shared_ptr<WebSocketClient> _client;
    // Atomic because in a paced run the pacer reads it in Write while the handlers update it.
    std::atomic<std::int32_t> _step{0};
    std::atomic<bool> _busy{false};
    std::atomic<std::int32_t> _outstanding{0};
    std::atomic<bool> _inLobby{false};
    std::atomic<bool> _closing{false};
    // Used by the handlers alone, so it needs no atomic.
    int _members = 0;
};

// Sends each room's writes at the paced rate, its members taking turns, each room at its own phase.
void Pace(Run& run, std::vector<std::unique_ptr<LoadRoom>>& rooms, Clock::time_point end) {
    // A rate of 20 gives 50 ms between a room's writes. The rate must be above 0, which the caller
    // checks.
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / run.options.rate));
    std::vector<Clock::time_point> next(rooms.size());
    // A fixed seed gives the rooms the same phases from run to run with the same library.
    std::mt19937 random(7);
    const auto start = Clock::now();
    std::uniform_int_distribution<Clock::rep> phase(0, interval.count());
    // Spreads the first writes over one interval; otherwise all rooms would write in the same
    // instant and the server would see bursts.
    for (auto& n : next) n = start + Clock::duration(phase(random));
    std::vector<std::size_t> turn(rooms.size(), 0);
    while (Clock::now() < end) {
        const auto now = Clock::now();
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            if (next[r] > now) continue;
            // Advances from the planned time and not from `now`, so a late pass is made up by the
            // following ones and the average rate holds.
            next[r] += interval;
            auto& members = rooms[r]->members;
            // In a room of 3 the turns go 0, 1, 2, 0. If the member is still waiting for its last
            // answer, Write returns false and this slot is skipped, so a slow server gets fewer
            // writes than the rate asks for.
            members[turn[r]++ % members.size()]->Write();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// A lobby member that keeps asking for a random room that never matches: what matchmaking costs the rooms
// that are playing meanwhile.
class AskClient {
public:
    AskClient(Run& run, std::string id) : _run(run), _id(std::move(id)) {}

    void Connect(WebSocketIo& io, const WebSocketUrl& url) {
        _client = ConnectMember(_run, io, url, _id, _closing, [this](std::string&& text) { Received(text); });
        _client->Send(RoomProtocol::Encode(ClientMessage(ConnectRequest{"load", _id, ""})));
    }
    void Ask() {
        // The run's own rooms carry neither "game" nor "speed" and are full by the time the askers
        // start, so the search finds none of them.
        _client->Send(RoomProtocol::Encode(
            ClientMessage(JoinRandomRoomRequest{{{"game", 3}, {"speed", 1}}, _run.options.clients})));
    }
    void Close() {
        _closing = true;
        _client->Close();
    }
    // `answered` counts refusals other than the rate limit's, since a refusal is the answer
    // expected here. Both count during the measured window.
    std::atomic<std::uint64_t> answered{0}, limited{0};

private:
    void Received(const std::string& text) {
        auto decoded = RoomProtocol::DecodeServerMessage(text);
        auto* message = std::get_if<ServerMessage>(&decoded);
        if (!message) return;
        if (std::holds_alternative<LobbyEntered>(*message) && !_inLobby.exchange(true)) _run.connected.Add();
        const auto* failed = std::get_if<RequestFailed>(message);
        // Lobby entry above is counted before measuring starts; from here on only refusals inside
        // the window matter.
        if (!failed || !_run.measuring) return;
        ++(failed->code == RoomErrorCode::RateLimited ? limited : answered);
    }

    Run& _run;
    const std::string _id;
    std::shared_ptr<WebSocketClient> _client;
    std::atomic<bool> _inLobby{false};
    std::atomic<bool> _closing{false};
};

// All askers ask in the same pass, without waiting for earlier answers. At 190 a second the
// interval is about 5.3 ms, and as `next` moves by whole intervals, a late pass is caught up by
// the following ones.
void PaceAsks(const LoadOptions& options, std::deque<AskClient>& askers, Clock::time_point end) {
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.askRate));
    auto next = Clock::now();
    while (Clock::now() < end) {
        if (Clock::now() >= next) {
            for (auto& asker : askers) asker.Ask();
            next += interval;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Keeps one message in flight: Start sends the first, and each echo triggers the next until
// `writing` is turned off. The handlers hold `this`, so the object must stay at its address while
// connected.
class EchoClient {
public:
    EchoClient(Run& run, std::string payload) : _run(run), _payload(std::move(payload)) {}

    void Connect(WebSocketIo& io, const WebSocketUrl& url) {
        WebSocketHandlers handlers;
        handlers.opened = [this] { _run.connected.Add(); };
        handlers.received = [this](std::string&&) { Echoed(); };
        handlers.closed = [this](const std::string& reason) {
            if (!_closing) {
                ++_run.lost;
                std::fprintf(stderr, "an echo connection was lost: %s\n", reason.c_str());
            }
            _run.closed.Add();
        };
        _client = WebSocketClient::Connect(io, url, std::move(handlers));
    }
    void Start() { SendOne(); }
    void Close() {
        _closing = true;
        _client->Close();
    }
    // Appended on the connection's I/O thread without a lock, so EchoRun closes the connections
    // before it collects the values.
    std::vector<double> latencies;

private:
    void SendOne() {
        if (!_run.writing) return;
        // One stamp is enough, as the next message leaves only after the echo of this one has come
        // back.
        _sent = Clock::now();
        _client->Send(_payload);
    }
    void Echoed() {
        // Echoes outside the window keep the chain going but are neither counted nor timed.
        if (_run.measuring) {
            ++_run.deliveries;
            latencies.push_back(std::chrono::duration<double>(Clock::now() - _sent).count());
        }
        SendOne();
    }

    Run& _run;
    std::string _payload;
    std::shared_ptr<WebSocketClient> _client;
    Clock::time_point _sent;
    std::atomic<bool> _closing{false};
};

WebSocketUrl UrlOption(const std::string& url) {
    WebSocketUrl parsed;
    if (!ParseWebSocketUrl(url, parsed)) throw UsageError("'" + url + "' is not a ws:// or wss:// address");
    return parsed;
}

// Several nodes of one store, parted by commas: each room's members are spread over them (member m of room r
// on node r + m mod n), so that what one writes reaches the others through the store.
std::vector<WebSocketUrl> UrlsOption(const std::string& urls) {
    std::vector<WebSocketUrl> parsed;
    // For "a,b" the pieces start at 0 and 2, and the loop ends when `at` becomes 4, past the
    // length of 3. An empty piece is parsed like the others, and there is at least one piece, so
    // the result is never empty and its front can be used.
    for (std::size_t at = 0; at <= urls.size();) {
        const std::size_t comma = std::min(urls.find(',', at), urls.size());
        parsed.push_back(UrlOption(urls.substr(at, comma - at)));
        at = comma + 1;
    }
    return parsed;
}

// Opens rooms x clients connections, lets them echo through a short warm-up, measures for
// `seconds`, then closes them and prints the figures. Returns the number of echoes in the window,
// for comparison with the server run.
std::uint64_t EchoRun(const LoadOptions& options, std::ostream& out) {
    Run run;
    run.options = options;
    const int connections = options.rooms * options.clients;
    WebSocketIo io(options.threads);
    const WebSocketUrl url = UrlOption(options.echo);
    // Shaped like a JSON property write, so that the echo server handles traffic similar to the
    // room server's.
    const std::string payload = R"({"type":"setRoomProperties","properties":{"pad":")" +
                                std::string(static_cast<std::size_t>(std::max(0, options.bytes - 64)), 'x') +
                                R"("},"expected":{"step":1}})";
    // A deque leaves its elements in place as it grows, which the handlers' pointers to the
    // clients need.
    std::deque<EchoClient> clients;
    const auto rssBefore = ResidentBytes(options.echoPid);
    for (int i = 0; i < connections; ++i) clients.emplace_back(run, payload).Connect(io, url);
    if (!run.connected.WaitFor(connections))
        throw std::runtime_error("the echo server did not take every connection");
    const auto rssConnected = ResidentBytes(options.echoPid);
    // Must come before Start: SendOne sends nothing while this is false, and no echo would arrive
    // to try again.
    run.writing = true;
    for (auto& c : clients) c.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past the first burst
    run.measuring = true;
    const CpuWatch cpu(options.echoPid);
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    run.measuring = false;
    run.writing = false;
    const std::uint64_t echoed = run.deliveries;
    std::ostringstream cpuFigures;
    // Read now, so that closing the connections does not enter the CPU figures; the text is
    // printed further down.
    cpu.Report(cpuFigures, echoed, options.seconds);
    std::vector<double> latencies;
    // The closings come before the latencies are gathered, because until then the handlers may
    // still append to them.
    for (auto& c : clients) c.Close();
    run.closed.WaitFor(connections, std::chrono::seconds(30));
    for (auto& c : clients) latencies.insert(latencies.end(), c.latencies.begin(), c.latencies.end());
    const auto q = QuantilesOf(std::move(latencies));
    out << "echo " << options.echo << ": " << connections << " connections, " << options.bytes
        << "-byte messages, " << options.seconds << " s\n";
    out << "  messages echoed:        " << PerSecond(echoed, options.seconds) << "\n";
    out << "  round trip:             p50 " << Milliseconds(q.p50) << ", p99 " << Milliseconds(q.p99)
        << ", max " << Milliseconds(q.max) << "\n";
    out << cpuFigures.str();
    if (options.echoPid)
        out << "  memory per connection:  " << (rssConnected - rssBefore) / connections << " bytes\n";
    if (run.lost) out << "  connections lost:       " << run.lost << "\n";
    return echoed;
}

struct ServerFigures {
    std::uint64_t messages = 0;    // deliveries and refusals: every frame the server sent
    std::uint64_t deliveries = 0;  // applied changes only, once per member
};

// Measures what a connection that does nothing costs: server memory before and after, divided by
// their number, so `options.idle` must be above 0. The connections are handed to the caller, who
// keeps them open beside the rooms.
void OpenIdle(const LoadOptions& options, WebSocketIo& io, const WebSocketUrl& url, std::ostream& out,
              std::vector<std::shared_ptr<WebSocketClient>>& idle) {
    Progress welcomed;
    const auto before = ResidentBytes(options.serverPid);
    // The process id keeps the names of several load clients on one server apart.
    const std::string prefix = "idle-" + std::to_string(::getpid()) + "-";
    for (int i = 0; i < options.idle; ++i) {
        WebSocketHandlers handlers;
        handlers.received = [&welcomed](std::string&& text) {
            if (text.find("\"lobbyEntered\"") != std::string::npos) welcomed.Add();
        };
        auto client = WebSocketClient::Connect(io, url, std::move(handlers), ClientOptions(options));
        // Another application version than the rooms', so that no room list reaches them.
        client->Send(
            RoomProtocol::Encode(ClientMessage(ConnectRequest{"idle", prefix + std::to_string(i), ""})));
        idle.push_back(std::move(client));
    }
    // The second reading means something only when the whole number is connected, so a timeout
    // ends the run.
    if (!welcomed.WaitFor(options.idle))
        throw std::runtime_error("the server did not take every idle connection");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the allocator settle
    const auto after = ResidentBytes(options.serverPid);
    if (options.serverPid)
        out << "  memory per idle connection: " << (after - before) / options.idle << " bytes ("
            << options.idle << " connected)\n";
}

// A room that cannot be entered ends the run; the clients are closed first, as their handlers run on the
// I/O threads until then.
void ThrowIfRefused(Run& run, std::deque<LoadClient>& clients) {
    std::string refusal;
    {
        // The reason is copied and the lock released before the clients are closed, as a handler
        // still running may need the lock to store its own refusal.
        std::lock_guard guard(run.lock);
        refusal = run.refusal;
    }
    if (refusal.empty()) return;
    for (auto& c : clients) c.Close();
    run.closed.WaitFor(static_cast<int>(clients.size()), std::chrono::seconds(30));
    throw std::runtime_error(refusal);
}

// Runs in a fixed order: idle connections, members, room creators, the other members, askers,
// warm-up, measured window, figures, closing. Each stage waits for the one before it, and the
// memory readings between the stages give the costs per room. Returns the message counts for the
// comparison with the echo run.
ServerFigures ServerRun(const LoadOptions& options, std::ostream& out) {
    Run run;
    run.options = options;
    WebSocketIo io(options.threads);
    const std::vector<WebSocketUrl> urls = UrlsOption(options.server);
    // Idle connections all go to the first node; members and askers are spread over the list.
    const WebSocketUrl& url = urls.front();
    const int connections = options.rooms * options.clients;
    out << "server " << options.server << ": " << options.rooms << " rooms x " << options.clients
        << " clients, "
        << (options.rate ? std::to_string(options.rate) + " writes/s per room" : std::string("flat out"))
        << ", " << options.seconds << " s\n";

    std::vector<std::shared_ptr<WebSocketClient>> idle;
    if (options.idle > 0) OpenIdle(options, io, url, out, idle);

    const std::string prefix = std::to_string(::getpid()) + "-";
    // The rooms are held by pointer because clients refer to them while this vector still grows.
    std::vector<std::unique_ptr<LoadRoom>> rooms;
    // A deque, since the rooms keep pointers to the clients and the handlers refer to them.
    std::deque<LoadClient> clients;
    for (int r = 0; r < options.rooms; ++r) {
        rooms.push_back(std::make_unique<LoadRoom>());
        rooms.back()->name = "load-" + prefix + std::to_string(r);
        for (int m = 0; m < options.clients; ++m) {
            clients.emplace_back(run, *rooms.back(),
                                 "c" + prefix + std::to_string(r) + "-" + std::to_string(m), m == 0);
            rooms.back()->members.push_back(&clients.back());
        }
    }
    // Clients are stored room by room, so client i is member i % perRoom of room i / perRoom. With
    // 4 clients a room and 2 nodes, client 5 is member 1 of room 1 and goes to node (1 + 1) % 2 =
    // 0.
    const auto perRoom = static_cast<std::size_t>(options.clients);
    for (std::size_t i = 0; i < clients.size(); ++i)
        clients[i].Connect(io, urls[(i / perRoom + i % perRoom) % urls.size()]);
    if (!run.connected.WaitFor(connections)) throw std::runtime_error("the server did not take every client");
    // Read after the members connect and before the first room exists, so the cost of their
    // connections is not charged to the rooms.
    const auto rssConnected = ResidentBytes(options.serverPid);
    // The creators first: a join must find its room.
    for (auto& room : rooms) room->members[0]->EnterRoom();
    if (!run.created.WaitFor(options.rooms)) throw std::runtime_error("not every room was created");
    // A refusal also satisfies the wait above, so it has to be looked for before going on.
    ThrowIfRefused(run, clients);
    for (auto& room : rooms)
        for (std::size_t m = 1; m < room->members.size(); ++m) room->members[m]->EnterRoom();
    if (!run.ready.WaitFor(connections)) throw std::runtime_error("not every room filled up");
    ThrowIfRefused(run, clients);
    std::deque<AskClient> askers;
    for (int i = 0; i < options.askers; ++i)
        askers.emplace_back(run, "ask" + prefix + std::to_string(i))
            .Connect(io, urls[static_cast<std::size_t>(i) % urls.size()]);
    // `connected` already holds the members, so the target is the total of both.
    if (!run.connected.WaitFor(connections + options.askers))
        throw std::runtime_error("the server did not take every asker");
    const auto rssRooms = ResidentBytes(options.serverPid);

    // Has to be set before the first Write, which otherwise returns without sending and leaves the
    // chain unstarted.
    run.writing = true;
    // One write per client is enough to start a flat-out run; after that each answer triggers the
    // next in Written.
    if (options.rate == 0)
        for (auto& c : clients) c.Write();
    // Includes the 500 ms warm-up, so the window from the start of measuring to `end` is about
    // `seconds` long. The pacer and the askers stop at the same moment.
    const auto end =
        Clock::now() + std::chrono::milliseconds(500) +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    std::thread pacer;
    if (options.rate > 0) pacer = std::thread([&] { Pace(run, rooms, end); });
    std::thread asking;
    if (!askers.empty()) asking = std::thread([&] { PaceAsks(options, askers, end); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Drops the latencies of the warm-up. A write sent during it but delivered later still counts.
    for (auto& room : rooms) {
        std::lock_guard guard(room->lock);
        room->latencies.clear();
    }
    run.measuring = true;
    const CpuWatch cpu(options.serverPid);
    std::this_thread::sleep_until(end);
    run.measuring = false;
    run.writing = false;
    std::ostringstream cpuFigures;
    // Taken before the joins and the tallying below, so that their work is not charged to the
    // window. Each delivery and each refusal is one message.
    cpu.Report(cpuFigures, run.deliveries + run.refused + run.failed, options.seconds);
    // Both threads use the run and its clients, so they must have ended before these are closed
    // and destroyed. Their loops stop at `end`, so the joins are short.
    if (pacer.joinable()) pacer.join();
    if (asking.joinable()) asking.join();
    const auto rssLoaded = ResidentBytes(options.serverPid);
    std::vector<double> latencies;
    for (auto& room : rooms) {
        // Late deliveries may still arrive on the I/O threads, so the lock is needed although
        // measuring is over.
        std::lock_guard guard(room->lock);
        latencies.insert(latencies.end(), room->latencies.begin(), room->latencies.end());
    }
    const std::uint64_t deliveries = run.deliveries, refused = run.refused, applied = run.applied;
    const auto q = QuantilesOf(std::move(latencies));
    const double t = options.seconds;
    out << "  applied writes:         " << PerSecond(applied, t) << "\n";
    out << "  deliveries:             " << PerSecond(deliveries, t) << "\n";
    out << "  refused compare-and-sets: " << PerSecond(refused, t) << " (" << refused << ")\n";
    out << "  messages sent:          " << PerSecond(deliveries + refused + run.failed, t) << "\n";
    out << "  write to last delivery: p50 " << Milliseconds(q.p50) << ", p99 " << Milliseconds(q.p99)
        << ", max " << Milliseconds(q.max) << "\n";
    out << cpuFigures.str();
    if (options.serverPid) {
        out << "  memory per room:        " << (rssRooms - rssConnected) / options.rooms << " bytes with "
            << options.clients << " members, " << (rssLoaded - rssConnected) / options.rooms
            << " bytes after the load\n";
        out << "  server resident memory: " << rssLoaded / (1024 * 1024) << " MiB\n";
    }
    if (!askers.empty()) {
        std::uint64_t answered = 0, limited = 0;
        for (auto& asker : askers) {
            answered += asker.answered;
            limited += asker.limited;
        }
        out << "  join-random answered:   " << PerSecond(answered, t) << " by " << askers.size()
            << " askers at " << options.askRate << "/s each, " << limited << " over the rate limit\n";
    }
    if (run.failed) out << "  other refusals:         " << run.failed << "\n";
    if (run.lost) out << "  connections lost:       " << run.lost << "\n";
    for (auto& c : clients) c.Close();
    for (auto& c : idle) c->Close();
    for (auto& a : askers) a.Close();
    // The idle connections are left out of the number, as they have no handler that adds to
    // `closed`.
    run.closed.WaitFor(connections + options.askers, std::chrono::seconds(30));
    return {deliveries + refused + run.failed, deliveries};
}

LoadOptions ReadOptions(const std::vector<std::string>& words) {
    Args args(words, {"server", "echo", "rooms", "clients", "seconds", "rate", "threads", "idle", "bytes",
                      "server-pid", "echo-pid", "trust", "askers", "ask-rate"});
    LoadOptions o;
    if (!args.Has("server") && !args.Has("echo")) throw UsageError("missing option '--server' (or '--echo')");
    if (args.Has("server")) o.server = args.String("server");
    if (args.Has("echo")) o.echo = args.String("echo");
    // The value is checked whether it was given or is the fallback. Several of these numbers are
    // later divisors (rooms, seconds, ask rate, clients per room), so 0 must not get through.
    auto positive = [&](const char* name, int fallback) {
        const std::int32_t value = args.Has(name) ? args.Int32(name) : fallback;
        if (value < 1) throw UsageError(std::string("--") + name + " must be at least 1");
        return value;
    };
    o.rooms = positive("rooms", o.rooms);
    o.clients = positive("clients", o.clients);
    o.seconds = positive("seconds", 10);
    o.threads = positive("threads", o.threads);
    o.bytes = positive("bytes", o.bytes);
    // Unlike the counts above, 0 is allowed here and means flat out.
    o.rate = args.Has("rate") ? static_cast<int>(args.NonNegative("rate")) : 0;
    o.idle = args.Has("idle") ? static_cast<int>(args.NonNegative("idle")) : 0;
    o.askers = args.Has("askers") ? static_cast<int>(args.NonNegative("askers")) : 0;
    o.askRate = positive("ask-rate", o.askRate);
    o.serverPid = args.Has("server-pid") ? args.Int32("server-pid") : 0;
    o.echoPid = args.Has("echo-pid") ? args.Int32("echo-pid") : 0;
    if (args.Has("trust")) o.trust = args.String("trust");
    return o;
}

}  // namespace

// The echo run comes first and finishes before the server run starts, so the two do not compete
// for the machine. Bad options and failed runs leave as exceptions; a return is always 0.
int LoadCommand(const std::vector<std::string>& words, std::ostream& out) {
    const LoadOptions options = ReadOptions(words);
    std::uint64_t echoed = 0;
    if (!options.echo.empty()) echoed = EchoRun(options, out);
    if (options.server.empty()) return 0;
    const ServerFigures server = ServerRun(options, out);
    // A paced run's rate is set by its pace, so only a flat-out run compares with the echo's.
    if (echoed && options.rate == 0) {
        // Both runs use the same number of connections and the same measured time, so the counts
        // can be divided directly: 50000 server messages against 100000 echoes give 0.50. With no
        // echoes the ratio is left out, which also avoids a division by zero.
        char ratio[128];
        std::snprintf(ratio, sizeof ratio, "%.2f (applied changes only: %.2f)",
                      double(server.messages) / double(echoed), double(server.deliveries) / double(echoed));
        out << "server messages / echo messages: " << ratio << "\n";
    }
    return 0;
}

}  // namespace cardroom::sim
