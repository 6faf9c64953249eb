// Many rooms at once over loopback: every client writes compare-and-sets on "step" as the games do, and
// every member of a room must see the same changes, each once, in the same order, with no applied write
// missing.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "Network/RoomProtocol.h"
#include "Network/WebSocketClient.h"
#include "RoomServer.h"
#include "Utils/SubtractiveRandom.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::TestServer;

constexpr int Rooms = 200;
constexpr int Members = 4;
constexpr int WritesEach = 12;

// One room event as a member saw it: a change (its writer and the step it wrote) or an arrival ("+id").
struct Seen {
    std::uint64_t sequence;
    std::string who;
    std::int32_t step;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Counts shared by every client, waited on by the test.
struct Tally {
    std::mutex lock;
    std::condition_variable changed;
    int created = 0;
    int finished = 0;  // clients whose final probe was answered
    int closed = 0;    // clients whose connection has reported its end

    void Add(int Tally::*counter) {
        std::lock_guard guard(lock);
        ++(this->*counter);
        changed.notify_all();
    }
    bool WaitFor(int Tally::*counter, int count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(120), [&] { return this->*counter >= count; });
    }
};

// A client that reacts on its I/O thread (a connection's handlers never run at the same time): it joins its
// room and, once the room is full, writes step + 1 expecting the step it saw last (now and then an older
// one, which must be refused), one write at a time, until it has sent its writes. When its whole room has
// written, it sends a probe whose answer comes after every event the server meant for it.
class SoakClient {
public:
    SoakClient(std::string name, std::string room, bool creates, Tally& tally, std::int32_t seed)
        : id(std::move(name)), _room(std::move(room)), _creates(creates), _tally(tally), _random(seed) {}

    void Start(WebSocketIo& io, const std::string& url, std::vector<SoakClient*> roommates) {
        _roommates = std::move(roommates);
        WebSocketUrl parsed;
        ParseWebSocketUrl(url, parsed);
        WebSocketHandlers handlers;
        handlers.received = [this](std::string&& text) { Received(text); };
        handlers.closed = [this](const std::string& reason) {
            if (!_finished) ADD_FAILURE() << id << " lost its connection: " << reason;
            _tally.Add(&Tally::closed);  // the last this handler touches: the test may end after it
        };
        _client = WebSocketClient::Connect(io, parsed, std::move(handlers));
        Send(ConnectRequest{"soak", id, ""});
    }
    void Stop() { _client->Close(); }

    // Any member's thread, whenever one of the room is done writing.
    void ProbeWhenTheRoomHasWritten() {
        if (!_written) return;
        for (SoakClient* mate : _roommates)
            if (!mate->_written) return;
        if (!_probed.exchange(true)) Send(JoinRoomRequest{"probe-never-a-room"});
    }

    const std::string id;
    std::uint64_t joinedAt = 0;  // the sequence of the snapshot it joined with
    std::vector<Seen> seen;
    int refused = 0;

private:
    void Send(const ClientMessage& message) { _client->Send(RoomProtocol::Encode(message)); }

    void Received(const std::string& text) {
        auto decoded = RoomProtocol::DecodeServerMessage(text);
        ASSERT_TRUE(std::holds_alternative<ServerMessage>(decoded)) << text;
        std::visit([&](const auto& m) { Handle(m); }, std::get<ServerMessage>(decoded));
    }

    template <class M>
    void Handle(const M&) {}
    void Handle(const LobbyEntered&) {
        if (!_creates) return Send(JoinRoomRequest{_room});
        RoomOptions options;
        options.maxPlayers = Members;
        options.initialProperties = {{"step", 0}};
        Send(CreateRoomRequest{_room, options});
    }
    void Handle(const JoinedRoom& m) {
        joinedAt = m.room.sequence;
        _step = *m.room.properties.GetInt("step");
        _members = m.room.members.size();
        if (_creates) _tally.Add(&Tally::created);
        if (_members == Members) WriteNext();
    }
    void Handle(const PlayerEntered& m) {
        seen.push_back({m.sequence, "+" + m.member.id, 0});
        if (++_members == Members) WriteNext();
    }
    void Handle(const PropertiesChanged& m) {
        _step = *m.changes.GetInt("step");
        seen.push_back({m.sequence, m.writer, _step});
        if (m.writer == id) WriteNext();
    }
    void Handle(const RequestFailed& m) {
        if (m.request == JoinRoomRequest::Type && _probed) {
            _finished = true;
            return _tally.Add(&Tally::finished);
        }
        ASSERT_EQ(m.code, RoomErrorCode::ExpectedMismatch) << id << ": " << m.request << " " << m.message;
        ++refused;
        WriteNext();
    }

    void WriteNext() {
        if (_writesLeft == 0) {
            _written = true;
            for (SoakClient* mate : _roommates) mate->ProbeWhenTheRoomHasWritten();
            return ProbeWhenTheRoomHasWritten();
        }
        --_writesLeft;
        const std::int32_t expected = _random.Next(5) == 0 ? _step - 1 : _step;
        Send(SetRoomPropertiesRequest{{{"step", expected + 1}, {"by", id}}, {{"step", expected}}});
    }

    std::string _room;
    bool _creates;
    Tally& _tally;
    SubtractiveRandom _random;
    std::vector<SoakClient*> _roommates;
    std::shared_ptr<WebSocketClient> _client;
    std::size_t _members = 0;
    int _writesLeft = WritesEach;
    std::int32_t _step = 0;
    std::atomic<bool> _written{false};
    std::atomic<bool> _probed{false};
    std::atomic<bool> _finished{false};
};

// The events of `log` after `sequence`.
std::vector<Seen> After(const std::vector<Seen>& log, std::uint64_t sequence) {
    std::vector<Seen> tail;
    for (const auto& s : log)
        if (s.sequence > sequence) tail.push_back(s);
    return tail;
}

TEST(RoomServerSoak, TwoHundredRoomsOfFourWritingAtOnceEachSeeEveryAppliedChangeOnceInOneOrder) {
    auto settings = TestServer::Settings();
    settings.threads = 4;
    settings.roomListMilliseconds = 100;  // as deployed: the lobby gets the list's changes gathered
    TestServer server(settings);
    auto io = std::make_shared<WebSocketIo>(4);
    Tally tally;
    std::deque<SoakClient> clients;
    for (int r = 0; r < Rooms; ++r)
        for (int m = 0; m < Members; ++m)
            clients.emplace_back("p" + std::to_string(r) + "-" + std::to_string(m),
                                 "room-" + std::to_string(r), m == 0, tally, r * Members + m + 1);
    auto start = [&](int m) {
        for (int r = 0; r < Rooms; ++r) {
            std::vector<SoakClient*> mates;
            for (int o = 0; o < Members; ++o)
                if (o != m) mates.push_back(&clients[static_cast<std::size_t>(r * Members + o)]);
            clients[static_cast<std::size_t>(r * Members + m)].Start(*io, server.url, mates);
        }
    };
    start(0);
    ASSERT_TRUE(tally.WaitFor(&Tally::created, Rooms));
    for (int m = 1; m < Members; ++m) start(m);
    ASSERT_TRUE(tally.WaitFor(&Tally::finished, Rooms * Members)) << tally.finished << " finished";

    std::uint64_t applied = 0;
    for (int r = 0; r < Rooms; ++r) {
        const SoakClient& creator = clients[static_cast<std::size_t>(r * Members)];
        // One numbered order: each member saw every event from its snapshot on, those the creator saw.
        for (int m = 0; m < Members; ++m) {
            const SoakClient& member = clients[static_cast<std::size_t>(r * Members + m)];
            for (std::size_t i = 0; i < member.seen.size(); ++i)
                ASSERT_EQ(member.seen[i].sequence, member.joinedAt + 1 + i) << member.id;
            ASSERT_EQ(member.seen, After(creator.seen, member.joinedAt)) << member.id;
        }
        // Every applied write took the step one further, and every write that was not refused was applied.
        std::map<std::string, int> appliedBy;
        std::int32_t step = 0;
        for (const auto& s : creator.seen) {
            if (s.who[0] == '+') continue;
            EXPECT_EQ(s.step, step + 1) << creator.id;
            step = s.step;
            ++appliedBy[s.who];
        }
        for (int m = 0; m < Members; ++m) {
            const SoakClient& member = clients[static_cast<std::size_t>(r * Members + m)];
            EXPECT_EQ(appliedBy[member.id], WritesEach - member.refused) << member.id;
            applied += static_cast<std::uint64_t>(appliedBy[member.id]);
        }
    }
    EXPECT_EQ(server.server.Stats().appliedWrites, applied);
    EXPECT_GT(server.server.Stats().refusedWrites, 0u);
    // Every connection reports its end on an I/O thread; the clients must outlive those reports.
    for (auto& c : clients) c.Stop();
    ASSERT_TRUE(tally.WaitFor(&Tally::closed, Rooms * Members)) << tally.closed << " closed";
}

}  // namespace
}  // namespace cardroom
