#include "RedisRoomStore.h"

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <charconv>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>

#include "Network/RoomProtocol.h"
#include "RedisConnection.h"
#include "RedisRoomScript.h"
#include "RoomService/LogText.h"
#include "RoomService/RoomErrorCode.h"
#include "RoomService/RoomLimits.h"
#include "ServerLog.h"

namespace cardroom::server {

namespace asio = boost::asio;

namespace {

// Entries a catch-up reads from a room's log at once.
constexpr std::size_t CatchUpBatch = 256;

void AppendField(std::string& out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

std::string PackFields(const StringArray& fields) {
    std::string out;
    for (const auto& f : fields) AppendField(out, f);
    return out;
}

// The fields of a packed text; nullopt when it is not one.
std::optional<std::vector<std::string_view>> UnpackFields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        std::size_t length = 0;
        auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), length);
        if (error != std::errc() || at == text.data() + text.size() || *at != ':') return std::nullopt;
        const std::size_t start = static_cast<std::size_t>(at - text.data()) + 1;
        if (start + length > text.size()) return std::nullopt;
        fields.push_back(text.substr(start, length));
        text.remove_prefix(start + length);
    }
    return fields;
}

std::uint64_t Number(std::string_view text) {
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A value as the room's hash keeps it: what it counts against the room's bytes, then its JSON.
std::string StoredValue(const std::string& key, const PropertyValue& value) {
    return std::to_string(RoomLimits::PropertyBytes(key, value)) + " " + RoomProtocol::EncodeValue(value);
}

std::optional<PropertyValue> ReadStoredValue(std::string_view stored) {
    const auto space = stored.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    return RoomProtocol::DecodeValue(stored.substr(space + 1));
}

std::optional<RoomLogEntry> ParseEntry(std::string_view text) {
    auto fields = UnpackFields(text);
    if (!fields || fields->size() != 6 || (*fields)[2].size() != 1) return std::nullopt;
    const auto& f = *fields;
    RoomLogEntry entry;
    entry.position = Number(f[0]);
    entry.sequence = Number(f[1]);
    entry.kind = static_cast<RoomLogEntry::Kind>(f[2][0]);
    using Kind = RoomLogEntry::Kind;
    switch (entry.kind) {
        case Kind::Entered:
        case Kind::Master:
        case Kind::Left:
            entry.member = {std::string(f[3]), static_cast<std::int32_t>(Number(f[4]))};
            entry.dropped = f[5] == "1";
            if (entry.kind == Kind::Entered) entry.node = std::string(f[5]);
            break;
        case Kind::Released:
            entry.member.id = std::string(f[3]);
            break;
        case Kind::Flags:
            entry.visible = f[3] == "1";
            entry.open = f[4] == "1";
            break;
        case Kind::Properties: {
            auto decoded = RoomProtocol::DecodeServerMessage(f[3]);
            auto* message = std::get_if<ServerMessage>(&decoded);
            auto* changed = message ? std::get_if<PropertiesChanged>(message) : nullptr;
            if (!changed) return std::nullopt;
            entry.changes = std::move(changed->changes);
            entry.writer = std::move(changed->writer);
            break;
        }
        case Kind::Call: {
            entry.target = std::string(f[3]);
            auto decoded = RoomProtocol::DecodeServerMessage(f[4]);
            auto* message = std::get_if<ServerMessage>(&decoded);
            auto* call = message ? std::get_if<RemoteCall>(message) : nullptr;
            if (!call) return std::nullopt;
            entry.call = std::move(*call);
            break;
        }
        case Kind::Removed:
            break;
        default:
            return std::nullopt;
    }
    return entry;
}

// A listing's fields: created, position, state, then (for a listed room) places, maximum, open, visible and
// the lobby-visible properties as a JSON object.
std::optional<RoomListing> ParseListing(const std::vector<std::string_view>& f) {
    if (f.size() < 3) return std::nullopt;
    RoomListing listing;
    listing.created = Number(f[0]);
    listing.position = Number(f[1]);
    listing.removed = f[2] == "X";
    if (listing.removed) return listing;
    if (f.size() != 8) return std::nullopt;
    listing.placesTaken = static_cast<std::int32_t>(Number(f[3]));
    listing.maxPlayers = static_cast<std::int32_t>(Number(f[4]));
    listing.open = f[5] == "1";
    listing.visible = f[6] == "1";
    std::string text = "{\"type\":\"propertiesChanged\",\"sequence\":0,\"writer\":\"\",\"changes\":";
    text.append(f[7]);
    text += '}';
    auto decoded = RoomProtocol::DecodeServerMessage(text);
    auto* message = std::get_if<ServerMessage>(&decoded);
    auto* changed = message ? std::get_if<PropertiesChanged>(message) : nullptr;
    if (!changed) return std::nullopt;
    listing.lobby = std::move(changed->changes);
    return listing;
}

const RedisReply* Element(const RedisReply& reply, std::size_t i) {
    return reply.type == RedisReply::Type::Array && i < reply.elements.size() ? &reply.elements[i] : nullptr;
}

std::string ElementText(const RedisReply& reply, std::size_t i) {
    const RedisReply* e = Element(reply, i);
    if (!e) return {};
    return e->type == RedisReply::Type::Integer ? std::to_string(e->integer) : e->text;
}

SharedRoomRefusal Unavailable(const RedisReply& reply) {
    return {RoomErrorCode::StoreUnavailable,
            "the room store cannot be reached (" + LogText(reply.text) + ")"};
}

// A script's refusal {"refused", code, message}, or the store's failure; nullopt when it did what it was
// asked.
std::optional<SharedRoomRefusal> RefusalIn(const RedisReply& reply) {
    if (reply.IsError()) return Unavailable(reply);
    if (ElementText(reply, 0) != "refused") return std::nullopt;
    return SharedRoomRefusal{static_cast<std::int32_t>(Element(reply, 1)->integer), ElementText(reply, 2)};
}

std::optional<SharedRoomJoined> ParseJoined(const RedisReply& reply, const std::string& name) {
    SharedRoomJoined joined;
    joined.position = static_cast<std::uint64_t>(Element(reply, 1)->integer);
    const RedisReply* meta = Element(reply, 2);
    const RedisReply* props = Element(reply, 3);
    const RedisReply* ids = Element(reply, 4);
    const RedisReply* numbers = Element(reply, 5);
    const RedisReply* held = Element(reply, 6);
    if (!meta || !props || !ids || !numbers || !held) return std::nullopt;
    RoomSnapshot& room = joined.room;
    room.name = name;
    for (std::size_t i = 0; i + 1 < meta->elements.size(); i += 2) {
        const std::string& key = meta->elements[i].text;
        const std::string& value = meta->elements[i + 1].text;
        if (key == "seq") room.sequence = Number(value);
        if (key == "master") room.masterClient = value;
        if (key == "max") room.maxPlayers = static_cast<std::int32_t>(Number(value));
        if (key == "visible") room.isVisible = value == "1";
        if (key == "open") room.isOpen = value == "1";
        if (key == "lobby") {
            auto names = UnpackFields(value);
            if (!names) return std::nullopt;
            for (auto n : *names) room.lobbyProperties.emplace_back(n);
        }
    }
    PropertyTable::Entries entries;
    for (std::size_t i = 0; i + 1 < props->elements.size(); i += 2) {
        auto value = ReadStoredValue(props->elements[i + 1].text);
        if (!value) return std::nullopt;
        entries.emplace_back(props->elements[i].text, std::move(*value));
    }
    room.properties = PropertyTable::FromEntries(std::move(entries));
    for (std::size_t i = 0; i < ids->elements.size() && i < numbers->elements.size(); ++i)
        room.members.push_back(
            {ids->elements[i].text, static_cast<std::int32_t>(Number(numbers->elements[i].text))});
    for (const auto& h : held->elements) joined.held.push_back(h.text);
    return joined;
}

// The cluster slot of a key: CRC16 (XMODEM) of its hash tag, or of the whole key when it has none.
std::size_t HashSlot(std::string_view key) {
    const auto open = key.find('{');
    if (open != std::string_view::npos) {
        const auto close = key.find('}', open + 1);
        if (close != std::string_view::npos && close > open + 1) key = key.substr(open + 1, close - open - 1);
    }
    std::uint16_t crc = 0;
    for (unsigned char c : key) {
        crc = static_cast<std::uint16_t>(crc ^ (c << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc % 16384;
}

// "MOVED 3999 HOST:PORT" or "ASK 3999 HOST:PORT": the slot and where it is.
std::optional<std::pair<std::size_t, std::string>> Redirection(const std::string& error,
                                                               std::string_view kind) {
    if (error.rfind(kind, 0) != 0) return std::nullopt;
    const auto space = error.find(' ', kind.size());
    if (space == std::string::npos) return std::nullopt;
    const std::size_t slot = Number(std::string_view(error).substr(kind.size(), space - kind.size()));
    if (slot >= 16384) return std::nullopt;
    return std::pair{slot, error.substr(space + 1)};
}

// Answers of a server that did not run the command because it cannot serve its slot yet: a cluster whose
// primaries restarted until they agree again, a primary whose replica is taking over, a server still loading
// its append-only file. Running it again later is safe.
bool NotServingYet(const RedisReply& reply) {
    if (!reply.IsError()) return false;
    for (std::string_view kind : {"CLUSTERDOWN ", "TRYAGAIN ", "LOADING ", "MASTERDOWN "})
        if (reply.text.rfind(kind, 0) == 0) return true;
    return false;
}

// The answer made here for a command whose connection was lost before Redis answered it: it may or may
// not have been applied.
bool LostWithConnection(const RedisReply& reply) {
    return reply.IsError() && reply.text.rfind("LOST ", 0) == 0;
}

std::string Flag(std::optional<bool> flag) {
    return flag ? (*flag ? "1" : "0") : "";
}

}  // namespace

std::string RedisRoomKey(const std::string& appVersion, const std::string& name) {
    return "cardroom:{" + std::to_string(appVersion.size()) + ":" + appVersion + name + "}:";
}

namespace {

// The prefix of the keys of an application version's room list.
std::string ListKey(const std::string& appVersion) {
    return "cardroom:{list:" + std::to_string(appVersion.size()) + ":" + appVersion + "}:";
}

}  // namespace

struct RedisRoomStore::Impl : std::enable_shared_from_this<RedisRoomStore::Impl> {
    // A room this process follows.
    struct Watch {
        std::string appVersion;
        std::string name;
        bool subscribed = false;
        std::vector<std::function<void()>> whenSubscribed;
        bool positionKnown = false;
        std::uint64_t position = 0;                   // of the last entry handed to the core
        std::map<std::uint64_t, RoomLogEntry> early;  // entries past a gap, or before the position is known
        bool catchingUp = false;
        std::unordered_map<std::string, std::string> nodeOf;  // member -> the node that serves it
        std::set<std::string> held;  // identities whose places are held: the room needs sweeping
    };

    Impl(RedisStoreOptions o, std::function<void(std::function<void()>)> p, ServerLog& l)
        : options(std::move(o)), post(std::move(p)), log(l), keepRunning(asio::make_work_guard(io)) {}

    RedisStoreOptions options;
    std::function<void(std::function<void()>)> post;
    ServerLog& log;
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning;
    std::thread thread;
    // The Redis servers: one, or the primaries of a cluster, each with a connection for commands and one for
    // its sharded subscriptions, and which of them holds each slot.
    struct Server {
        std::shared_ptr<RedisConnection> commands;
        std::shared_ptr<RedisConnection> subscriber;
        // When this node last found the server out of its reach: its connection lost, the server not
        // serving yet, or an answer that took longer than half a lease. Another node's lease missing on
        // it says that node is gone only once the server has been in reach for longer than that node can
        // take to renew (`LeaseJudgeable`).
        std::chrono::steady_clock::time_point outOfReach = std::chrono::steady_clock::now();
    };
    std::map<std::string, Server> servers;  // by HOST:PORT
    std::vector<std::string> slotOwners = std::vector<std::string>(16384);
    bool cluster = false;
    std::string seed;
    struct Script {
        const char* text;
        std::string sha;
    };
    Script roomScript{RedisRoomScript, {}};
    Script listScript{RedisListScript, {}};
    Script identityScript{RedisIdentityScript, {}};
    Script writeScript{RedisWriteScript, {}};
    Listener listener;
    std::unordered_map<std::string, std::string> lists;      // list channel -> application version
    std::unordered_map<std::string, Watch> watches;          // by room key prefix
    std::unordered_map<std::string, std::string> byChannel;  // channel -> room key prefix
    std::unique_ptr<asio::steady_timer> leaseTimer;
    std::set<std::shared_ptr<asio::steady_timer>> retries;  // of commands waiting for their server
    bool closing = false;

    // ---- Connections ----

    void Start() {
        seed = options.nodes.front();
        for (const auto& node : options.nodes) At(node);
        leaseTimer = std::make_unique<asio::steady_timer>(io);
        Renew();
        thread = std::thread([this] { io.run(); });
    }

    Server& At(const std::string& address) {
        auto [it, added] = servers.try_emplace(address);
        if (!added) return it->second;
        std::string host;
        std::uint16_t port = 0;
        ParseRedisAddress(address, host, port);
        it->second.commands = RedisConnection::Make(io, host, port,
                                                    {[this, address] { CommandsUp(address); },
                                                     [this, address] {
                                                         Log("commands: lost " + address);
                                                         At(address).outOfReach =
                                                             std::chrono::steady_clock::now();
                                                     },
                                                     nullptr});
        it->second.subscriber = RedisConnection::Make(
            io, host, port,
            {[this, address] { SubscriberUp(address); }, [this, address] { SubscriberDown(address); },
             [this](const RedisReply& push) { Pushed(push); }});
        it->second.commands->Start();
        it->second.subscriber->Start();
        return it->second;
    }

    // The server that holds the key's slot (or that the map will say does: a redirection corrects it).
    const std::string& OwnerOf(const std::string& key) const {
        if (!cluster) return seed;
        const std::string& owner = slotOwners[HashSlot(key)];
        return owner.empty() ? seed : owner;
    }

    // The cluster's slot map, from the first server; a server without cluster support holds every slot.
    void MapSlots() {
        At(seed).commands->Command({"CLUSTER", "SLOTS"}, [this](const RedisReply& reply) {
            if (reply.IsError()) return;
            for (const auto& range : reply.elements) {
                const RedisReply* first = Element(range, 0);
                const RedisReply* last = Element(range, 1);
                const RedisReply* primary = Element(range, 2);
                if (!first || !last || !primary) continue;
                const std::string owner = ElementText(*primary, 0) + ":" + ElementText(*primary, 1);
                for (std::int64_t slot = first->integer; slot <= last->integer && slot < 16384; ++slot)
                    slotOwners[static_cast<std::size_t>(slot)] = owner;
                At(owner);
            }
            cluster = !reply.elements.empty();
        });
    }

    // A command's words, shared by its sending and its retries rather than copied for each: a write's are
    // a few hundred bytes in some twenty strings.
    using Words = std::shared_ptr<const std::vector<std::string>>;

    void Command(const std::string& key, std::vector<std::string> words, RedisConnection::Done done) {
        Route(key, std::make_shared<const std::vector<std::string>>(std::move(words)), std::move(done));
    }

    // A command on the server that holds `key`, following MOVED (the slot lives elsewhere now) and ASK (it
    // is moving) redirections, and waiting (as for a lost connection) while the server cannot serve it yet.
    void Route(const std::string& key, Words words, RedisConnection::Done done, int hops = 0,
               std::chrono::steady_clock::time_point since = {}) {
        if (since == std::chrono::steady_clock::time_point()) since = std::chrono::steady_clock::now();
        const std::string& address = OwnerOf(key);
        Server& server = At(address);
        const bool subscribe = (*words)[0] == "SSUBSCRIBE" || (*words)[0] == "SUNSUBSCRIBE";
        auto& connection = subscribe ? server.subscriber : server.commands;
        const auto& sent = *words;
        const auto asked = std::chrono::steady_clock::now();
        connection->Command(sent, [this, address, asked, key, words = std::move(words),
                                   done = std::move(done), hops, since](const RedisReply& reply) mutable {
            Answered(address, asked, reply);
            if (NotServingYet(reply) && !closing &&
                std::chrono::steady_clock::now() - since <
                    std::chrono::seconds(RedisConnection::BacklogSeconds))
                return Again(key, std::move(words), std::move(done), hops, since);
            if (reply.IsError() && hops < 5) {
                if (auto moved = Redirection(reply.text, "MOVED ")) {
                    slotOwners[moved->first] = moved->second;
                    if (!cluster) {
                        cluster = true;
                        MapSlots();
                    }
                    return Route(key, std::move(words), std::move(done), hops + 1, since);
                }
                if (auto ask = Redirection(reply.text, "ASK ")) {
                    Server& target = At(ask->second);
                    target.commands->Command({"ASKING"}, nullptr);
                    return target.commands->Command(*words, std::move(done));
                }
            }
            if (done) done(reply);
        });
    }

    // Tries the command again after a pause that grows with the time it has waited.
    void Again(const std::string& key, Words words, RedisConnection::Done done, int hops,
               std::chrono::steady_clock::time_point since) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
        auto timer = std::make_shared<asio::steady_timer>(
            io, std::clamp(waited / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(500)));
        retries.insert(timer);
        timer->async_wait([this, timer, key, words = std::move(words), done = std::move(done), hops,
                           since](const boost::system::error_code&) mutable {
            retries.erase(timer);
            if (closing) {
                if (done) done(RedisReply::Error("LOST the store is stopping"));
                return;
            }
            Route(key, std::move(words), std::move(done), hops, since);
        });
    }

    // ---- Leases ----

    // An answer that took longer than half a lease came from a server that stalled or was away (it was
    // waiting in the backlog of a lost connection): the others' renewals may still be on their way to it.
    void Answered(const std::string& address, std::chrono::steady_clock::time_point asked,
                  const RedisReply& reply) {
        const auto now = std::chrono::steady_clock::now();
        if (LostWithConnection(reply) || NotServingYet(reply) || now - asked > options.lease / 2)
            At(address).outOfReach = now;
    }

    // Whether a lease missing from the server that holds `key` says its node is gone. After the server was
    // out of reach (a restart of Redis loses every lease or outlasts it), a node that lives needs up to the
    // longest reconnection pause to reach the server again and then a renewal period to renew; a whole
    // lease on top of that leaves it two more renewals.
    bool LeaseJudgeable(const std::string& key) {
        return std::chrono::steady_clock::now() - At(OwnerOf(key)).outOfReach >=
               options.lease + RedisConnection::LongestPause;
    }

    static std::string LeaseKey(const std::string& node) { return "cardroom:{node:" + node + "}:lease"; }

    // The lease is renewed three times a lease; each time, the nodes that serve members of the rooms this
    // node follows are looked at, and the members of a node whose lease ran out are counted as dropped.
    void Renew() {
        Command(LeaseKey(options.node),
                {"SET", LeaseKey(options.node), "1", "PX", std::to_string(options.lease.count())}, nullptr);
        std::set<std::string> others;
        for (const auto& [key, watch] : watches)
            for (const auto& [member, node] : watch.nodeOf)
                if (node != options.node && !node.empty()) others.insert(node);
        for (const auto& node : others)
            Command(LeaseKey(node), {"EXISTS", LeaseKey(node)}, [this, node](const RedisReply& reply) {
                if (reply.type == RedisReply::Type::Integer && reply.integer == 0 &&
                    LeaseJudgeable(LeaseKey(node)))
                    Evict(node);
            });
        // Places held for members of nodes that are gone come free when their windows end.
        for (const auto& [key, watch] : watches)
            if (watch.positionKnown && !watch.held.empty())
                Eval(watch.appVersion, watch.name, "sweep", {}, [](const RedisReply&) {});
        leaseTimer->expires_after(options.lease / 3);
        leaseTimer->async_wait([this](const boost::system::error_code& e) {
            if (!e) Renew();
        });
    }

    void Evict(const std::string& node) {
        for (auto& [key, watch] : watches) {
            const bool serves = std::any_of(watch.nodeOf.begin(), watch.nodeOf.end(),
                                            [&](const auto& m) { return m.second == node; });
            if (!serves) continue;
            Log("node " + LogText(node) + " is gone: its members of " + LogText(watch.name) + " dropped");
            Eval(watch.appVersion, watch.name, "evict",
                 {node, std::to_string(options.reconnectWindow.count())}, [](const RedisReply&) {});
        }
    }

    // What is still on its way to Redis (the last members' leaving) goes first, for a moment at most.
    void Stop() {
        if (!thread.joinable()) return;
        asio::post(io, [this] { Close(std::chrono::steady_clock::now() + std::chrono::seconds(2)); });
        thread.join();
    }

    void Close(std::chrono::steady_clock::time_point by) {
        const bool busy = std::any_of(servers.begin(), servers.end(),
                                      [](const auto& server) { return server.second.commands->Busy(); });
        if (busy && std::chrono::steady_clock::now() < by) {
            auto timer = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(5));
            return timer->async_wait([this, timer, by](const boost::system::error_code&) { Close(by); });
        }
        leaseTimer->cancel();
        closing = true;
        for (const auto& timer : retries) timer->cancel();
        // The others need not wait for the lease to run out: this node's members have left already.
        if (At(OwnerOf(LeaseKey(options.node))).commands->Ready())
            Command(LeaseKey(options.node), {"DEL", LeaseKey(options.node)}, nullptr);
        for (auto& [address, server] : servers) {
            server.commands->Close();
            server.subscriber->Close();
        }
        keepRunning.reset();
    }

    void Log(const std::string& line) { log.Line("redis " + line); }

    void CommandsUp(const std::string& address) {
        Log("commands: connected to " + address);
        if (address == seed) MapSlots();
        for (Script* script : {&roomScript, &listScript, &identityScript, &writeScript})
            Load(address, *script);
        // What the subscriber may have missed while the commands could not catch it up.
        for (auto& [key, watch] : watches)
            if (watch.positionKnown && OwnerOf(key + "meta") == address) Verify(key);
    }

    // A Redis that restarted may have lost its last writes (up to a second of them with an append-only
    // file synced each second): a room behind this process's copy cannot be followed any more. The copy is
    // compared as it was when the question went: entries written after it may reach the subscriber before
    // the answer reaches the commands.
    void Verify(const std::string& key) {
        auto asked = watches.find(key);
        if (asked == watches.end()) return;
        const std::uint64_t known = asked->second.position;
        Command(key + "meta", {"HGET", key + "meta", "pos"}, [this, key, known](const RedisReply& reply) {
            auto it = watches.find(key);
            if (it == watches.end() || reply.IsError()) return;
            if (reply.type == RedisReply::Type::Nil || Number(reply.text) < known) return Lose(key);
            CatchUp(key);
        });
    }

    void SubscriberUp(const std::string& address) {
        Log("subscriber: connected to " + address);
        for (auto& [key, watch] : watches) {
            if (OwnerOf(key + "events") != address) continue;
            watch.subscribed = false;
            Subscribe(key);
        }
        for (const auto& [channel, appVersion] : lists)
            if (OwnerOf(channel) == address) SubscribeList(appVersion);
    }

    void SubscriberDown(const std::string& address) {
        Log("subscriber: lost " + address);
        for (auto& [key, watch] : watches)
            if (OwnerOf(key + "events") == address) watch.subscribed = false;
    }

    // ---- Scripts ----

    // Every server of a cluster gets each script; its digest is the same on all of them.
    void Load(const std::string& address, Script& script) {
        At(address).commands->Command({"SCRIPT", "LOAD", script.text}, [&script](const RedisReply& reply) {
            if (!reply.IsError()) script.sha = reply.text;
        });
    }

    // Runs a script by its digest, or whole when Redis does not have it (it restarted, or the digest is not
    // known yet). Until `repeatUntil`, a script whose connection was lost before its answer came is run
    // again once the connection is back: for scripts that do nothing more when they have run already.
    void Run(Script& script, std::vector<std::string> command, std::function<void(const RedisReply&)> done,
             std::chrono::steady_clock::time_point repeatUntil = {}) {
        command[0] = script.sha.empty() ? "EVAL" : "EVALSHA";
        command[1] = script.sha.empty() ? script.text : script.sha;
        RunAs(script, std::move(command), std::move(done), repeatUntil);
    }

    void RunAs(Script& script, std::vector<std::string> command, std::function<void(const RedisReply&)> done,
               std::chrono::steady_clock::time_point repeatUntil) {
        const std::string key = command[3];  // a script's first key says where it runs
        auto words = std::make_shared<const std::vector<std::string>>(std::move(command));
        Route(key, words,
              [this, &script, key, words, done = std::move(done),
               repeatUntil](const RedisReply& reply) mutable {
                  if (reply.IsError() && reply.text.rfind("NOSCRIPT", 0) == 0 && (*words)[0] == "EVALSHA") {
                      Load(OwnerOf(key), script);
                      std::vector<std::string> whole = *words;
                      whole[0] = "EVAL";
                      whole[1] = script.text;
                      return RunAs(script, std::move(whole), std::move(done), repeatUntil);
                  }
                  if (LostWithConnection(reply) && !closing && std::chrono::steady_clock::now() < repeatUntil)
                      return RunAs(script, *words, std::move(done), repeatUntil);
                  done(reply);
              });
    }

    // A room operation; the room's listing that comes with its answer goes on to the room list.
    // Operations that change nothing when they have run already go again when their answer was lost with
    // the connection (a restart of Redis), and so does a compare-and-set that `settles` its expected values
    // (it changes one of them: run again after it was applied, it is refused as a mismatch).
    void Eval(const std::string& appVersion, const std::string& name, const std::string& op,
              std::vector<std::string> words, std::function<void(const RedisReply&)> done,
              bool settles = false) {
        const std::string key = RedisRoomKey(appVersion, name);
        std::vector<std::string> command{"", "", "7"};
        for (const char* suffix : {"meta", "props", "members", "numbers", "held", "log", "nodes"})
            command.push_back(key + suffix);
        command.push_back(op);
        command.push_back(key + "events");
        command.push_back(std::to_string(options.logLength));
        for (auto& w : words) command.push_back(std::move(w));
        const bool repeatable = settles || op == "leave" || op == "release" || op == "evict" || op == "sweep";
        Run(
            roomScript, std::move(command),
            [this, appVersion, name, done = std::move(done)](const RedisReply& reply) {
                const std::string status = ElementText(reply, 0);
                const std::size_t at = status == "joined"    ? 8
                                       : status == "evicted" ? 2
                                       : status == "ok"      ? 1
                                                             : 0;
                if (at > 0 && reply.elements.size() == at + 1)
                    List(appVersion, name, reply.elements[at].text);
                done(reply);
            },
            repeatable
                ? std::chrono::steady_clock::now() + std::chrono::seconds(RedisConnection::BacklogSeconds)
                : std::chrono::steady_clock::time_point());
    }

    // A write. One that does not settle its expected values, whose answer was lost with the connection, may
    // or may not have been applied: it is looked for in the room's log after the last entry this process
    // had when it was sent, and sent again only when it is not there (so that no member sees it twice).
    void Write(const std::string& appVersion, const std::string& name, std::vector<std::string> words,
               std::function<void(SharedRooms::Written)> done, bool settles, bool again = false) {
        const std::string key = RedisRoomKey(appVersion, name);
        const bool mayLook = !settles && !again;
        std::vector<std::string> kept;
        std::uint64_t known = 0;
        if (mayLook) {
            kept = words;
            if (auto it = watches.find(key); it != watches.end()) known = it->second.position;
        }
        WriteProperties(
            appVersion, name, std::move(words),
            [this, appVersion, name, key, mayLook, known, kept = std::move(kept),
             done = std::move(done)](const RedisReply& reply) mutable {
                if (!mayLook || !LostWithConnection(reply) || closing)
                    return AnswerWrite(reply, std::move(done));
                const std::string text = kept.back();
                InLog(key, known, text,
                      [this, appVersion, name, reply, kept = std::move(kept),
                       done = std::move(done)](std::optional<bool> found) mutable {
                          if (!found) return AnswerWrite(reply, std::move(done));
                          if (*found) {
                              // The room list may not have seen the change its lost answer reported.
                              Eval(appVersion, name, "list", {}, [](const RedisReply&) {});
                              return ToCore([done = std::move(done)] { done(SharedWriteResult::Applied); });
                          }
                          Write(appVersion, name, std::move(kept), std::move(done), false, true);
                      });
            },
            settles);
    }

    void AnswerWrite(const RedisReply& reply, std::function<void(SharedRooms::Written)> done) {
        SharedRooms::Written written = SharedWriteResult::Applied;
        if (auto refusal = RefusalIn(reply))
            written = std::move(*refusal);
        else if (ElementText(reply, 0) == "mismatch")
            written = SharedWriteResult::Mismatch;
        ToCore(
            [done = std::move(done), written = std::move(written)]() mutable { done(std::move(written)); });
    }

    // Whether the room's log holds a change with this text after `known`; nullopt when the log could not be
    // read.
    void InLog(const std::string& key, std::uint64_t known, const std::string& text,
               std::function<void(std::optional<bool>)> done) {
        Command(key + "log", {"XRANGE", key + "log", std::to_string(known + 1) + "-0", "+"},
                [text, done = std::move(done)](const RedisReply& reply) {
                    if (reply.IsError()) return done(std::nullopt);
                    for (const auto& item : reply.elements) {
                        const RedisReply* fields = Element(item, 1);
                        if (!fields) continue;
                        const std::string entry = ElementText(*fields, 1);
                        auto f = UnpackFields(entry);
                        if (f && f->size() == 6 && (*f)[2] == "P" && (*f)[3] == text) return done(true);
                    }
                    done(false);
                });
    }

    // A compare-and-set on the room's properties; a lobby-visible change sends the room's listing on after
    // it. One that `settles` its expected values goes again when its answer was lost, as Eval says.
    void WriteProperties(const std::string& appVersion, const std::string& name,
                         std::vector<std::string> words, std::function<void(const RedisReply&)> done,
                         bool settles) {
        const std::string key = RedisRoomKey(appVersion, name);
        std::vector<std::string> command{"", "", "4"};
        for (const char* suffix : {"meta", "props", "numbers", "log"}) command.push_back(key + suffix);
        command.push_back(key + "events");
        command.push_back(std::to_string(options.logLength));
        command.reserve(command.size() + words.size());
        for (auto& w : words) command.push_back(std::move(w));
        Run(
            writeScript, std::move(command),
            [this, appVersion, name, done = std::move(done)](const RedisReply& reply) {
                if (ElementText(reply, 0) == "applied" && ElementText(reply, 2) == "1")
                    Eval(appVersion, name, "list", {}, [](const RedisReply&) {});
                done(reply);
            },
            settles ? std::chrono::steady_clock::now() + std::chrono::seconds(RedisConnection::BacklogSeconds)
                    : std::chrono::steady_clock::time_point());
    }

    void List(const std::string& appVersion, const std::string& name, const std::string& listing) {
        const std::string key = ListKey(appVersion);
        Run(listScript, {"", "", "2", key + "rooms", key + "gone", key + "events", name, listing},
            [](const RedisReply&) {});
    }

    void WatchList(const std::string& appVersion) {
        if (lists.emplace(ListKey(appVersion) + "events", appVersion).second) SubscribeList(appVersion);
    }

    void UnwatchList(const std::string& appVersion) {
        if (lists.erase(ListKey(appVersion) + "events"))
            Command(ListKey(appVersion) + "events", {"SUNSUBSCRIBE", ListKey(appVersion) + "events"},
                    nullptr);
    }

    // Subscribed first, then read whole, so that no change falls between the two; the listings' versions
    // put them in order.
    void SubscribeList(const std::string& appVersion) {
        const std::string key = ListKey(appVersion);
        Command(
            key + "events", {"SSUBSCRIBE", key + "events"}, [this, appVersion, key](const RedisReply& reply) {
                if (reply.IsError() || !lists.contains(key + "events")) return;
                Command(key + "rooms", {"HGETALL", key + "rooms"}, [this, appVersion](const RedisReply& all) {
                    for (std::size_t i = 0; i + 1 < all.elements.size(); i += 2)
                        Listed(appVersion, all.elements[i].text, all.elements[i + 1].text);
                });
            });
    }

    void Listed(const std::string& appVersion, std::string name, std::string_view text) {
        auto fields = UnpackFields(text);
        auto listing = fields ? ParseListing(*fields) : std::nullopt;
        if (!listing) return Log("unreadable listing of " + LogText(name));
        ToCore([this, appVersion, name = std::move(name), listing = std::move(*listing)] {
            if (listener.listed) listener.listed(appVersion, name, listing);
        });
    }

    // Runs `work` on the core's thread.
    void ToCore(std::function<void()> work) { post(std::move(work)); }

    // ---- Watching rooms ----

    Watch& WatchRoom(const std::string& key, const std::string& appVersion, const std::string& name) {
        auto [it, added] = watches.try_emplace(key);
        if (added) {
            it->second.appVersion = appVersion;
            it->second.name = name;
            byChannel[key + "events"] = key;
            Subscribe(key);
        }
        return it->second;
    }

    void Subscribe(const std::string& key) {
        Command(key + "events", {"SSUBSCRIBE", key + "events"}, [this, key](const RedisReply& reply) {
            auto it = watches.find(key);
            if (it == watches.end()) return;
            Watch& watch = it->second;
            // Refused or lost: whoever waits goes on, and a later catch-up finds what it missed.
            watch.subscribed = !reply.IsError();
            auto waiting = std::move(watch.whenSubscribed);
            watch.whenSubscribed.clear();
            for (auto& w : waiting) w();
            // Whatever was published while the subscription was down is in the log.
            if (watch.positionKnown) CatchUp(key);
        });
    }

    // Runs `work` once the room's entries reach this process, so that none published after it is missed.
    void Subscribed(const std::string& key, std::function<void()> work) {
        auto it = watches.find(key);
        if (it == watches.end()) return;
        if (it->second.subscribed) return work();
        it->second.whenSubscribed.push_back(std::move(work));
    }

    // `key` by value: callers may pass the channel table's own entry, which is erased here.
    void StopWatching(std::string key) {
        auto it = watches.find(key);
        if (it == watches.end()) return;
        auto waiting = std::move(it->second.whenSubscribed);
        watches.erase(it);
        byChannel.erase(key + "events");
        Command(key + "events", {"SUNSUBSCRIBE", key + "events"}, nullptr);
        for (auto& w : waiting) w();
    }

    void Pushed(const RedisReply& push) {
        const std::string kind = ElementText(push, 0);
        if (auto list = lists.find(ElementText(push, 1)); list != lists.end()) {
            if (kind == "sunsubscribe") return SubscribeList(list->second);
            const std::string text = ElementText(push, 2);
            auto fields = UnpackFields(text);
            if (!fields || fields->empty()) return;
            const std::string name((*fields)[0]);
            const std::size_t skip = std::to_string(name.size()).size() + 1 + name.size();
            return Listed(list->second, name, std::string_view(text).substr(skip));
        }
        auto room = byChannel.find(ElementText(push, 1));
        if (room == byChannel.end()) return;
        if (kind == "sunsubscribe") {
            // The server ended the subscription (the room's slot moved): take it up again.
            auto it = watches.find(room->second);
            if (it != watches.end()) {
                it->second.subscribed = false;
                Subscribe(room->second);
            }
            return;
        }
        auto entry = ParseEntry(ElementText(push, 2));
        if (!entry) return Log("unreadable entry on " + LogText(room->second));
        Arrived(room->second, std::move(*entry));
    }

    void Arrived(const std::string& key, RoomLogEntry entry) {
        auto it = watches.find(key);
        if (it == watches.end()) return;
        Watch& watch = it->second;
        if (watch.positionKnown && entry.position <= watch.position) return;
        watch.early.emplace(entry.position, std::move(entry));
        if (!watch.positionKnown) return;
        Drain(key, watch);
    }

    // Hands the core the entries that follow on from where it is; a gap is filled from the log first.
    void Drain(const std::string& key, Watch& watch) {
        while (!watch.early.empty()) {
            auto first = watch.early.begin();
            if (first->first <= watch.position) {
                watch.early.erase(first);
                continue;
            }
            if (first->first != watch.position + 1) return CatchUp(key);
            RoomLogEntry entry = std::move(first->second);
            watch.early.erase(first);
            watch.position = entry.position;
            Follow(watch, entry);
            const bool removed = entry.kind == RoomLogEntry::Kind::Removed;
            Hand(watch, std::move(entry));
            if (removed) return StopWatching(key);
        }
    }

    // Who serves each member, and whose places are held.
    static void Follow(Watch& watch, const RoomLogEntry& entry) {
        using Kind = RoomLogEntry::Kind;
        const std::string& id = entry.member.id;
        if (entry.kind == Kind::Entered) {
            watch.nodeOf[id] = entry.node;
            watch.held.erase(id);
        }
        if (entry.kind == Kind::Left) {
            watch.nodeOf.erase(id);
            if (entry.dropped) watch.held.insert(id);
        }
        if (entry.kind == Kind::Released) watch.held.erase(id);
    }

    void Hand(const Watch& watch, RoomLogEntry entry) {
        ToCore([this, appVersion = watch.appVersion, name = watch.name, entry = std::move(entry)]() mutable {
            if (listener.entry) listener.entry(appVersion, name, std::move(entry));
        });
    }

    // Reads the log from the entry after the last one handed on.
    void CatchUp(const std::string& key) {
        auto it = watches.find(key);
        if (it == watches.end() || it->second.catchingUp || !it->second.positionKnown) return;
        it->second.catchingUp = true;
        const std::uint64_t from = it->second.position + 1;
        Command(
            key + "log",
            {"XRANGE", key + "log", std::to_string(from) + "-0", "+", "COUNT", std::to_string(CatchUpBatch)},
            [this, key, from](const RedisReply& reply) {
                auto found = watches.find(key);
                if (found == watches.end()) return;
                Watch& watch = found->second;
                watch.catchingUp = false;
                if (reply.IsError()) return;  // caught up when the commands connect again
                if (watch.position + 1 != from) return Drain(key, watch);
                bool first = true;
                for (const auto& item : reply.elements) {
                    const RedisReply* fields = Element(item, 1);
                    auto entry = fields ? ParseEntry(ElementText(*fields, 1)) : std::nullopt;
                    if (!entry) continue;
                    if (first && entry->position != from) return Lose(key);
                    first = false;
                    watch.early.emplace(entry->position, std::move(*entry));
                }
                if (reply.elements.empty() && !watch.early.empty() && watch.early.begin()->first > from) {
                    // The room's end has no place in the log, which went with the room.
                    if (watch.early.begin()->second.kind != RoomLogEntry::Kind::Removed) return Lose(key);
                    RoomLogEntry removed = std::move(watch.early.begin()->second);
                    Hand(watch, std::move(removed));
                    return StopWatching(key);
                }
                const bool more = reply.elements.size() == CatchUpBatch;
                Drain(key, watch);
                if (more) CatchUp(key);
            });
    }

    void Lose(const std::string& key) {
        auto it = watches.find(key);
        if (it == watches.end()) return;
        Log("lost the log of " + LogText(key));
        ToCore([this, appVersion = it->second.appVersion, name = it->second.name] {
            if (listener.lost) listener.lost(appVersion, name);
        });
        StopWatching(key);
    }

    // A member still served by a node whose lease ran out is counted as dropped there first, and joins
    // again (once).
    void JoinOnce(const std::string& key, const std::string& appVersion, const std::string& name,
                  const std::string& id, std::function<void(SharedRooms::Joined)> done, bool mayEvict) {
        Eval(appVersion, name, "join", {id, options.node},
             [this, key, appVersion, name, id, done = std::move(done),
              mayEvict](const RedisReply& reply) mutable {
                 const std::string node = ElementText(reply, 3);
                 if (!mayEvict || ElementText(reply, 0) != "refused" || node.empty() || node == options.node)
                     return Joined(key, name, reply, std::move(done));
                 Command(LeaseKey(node), {"EXISTS", LeaseKey(node)},
                         [this, key, appVersion, name, id, node, reply,
                          done = std::move(done)](const RedisReply& alive) mutable {
                             if (alive.type != RedisReply::Type::Integer || alive.integer != 0 ||
                                 !LeaseJudgeable(LeaseKey(node)))
                                 return Joined(key, name, reply, std::move(done));
                             Eval(appVersion, name, "evict",
                                  {node, std::to_string(options.reconnectWindow.count())},
                                  [](const RedisReply&) {});
                             JoinOnce(key, appVersion, name, id, std::move(done), false);
                         });
             });
    }

    // A join's answer: its position is where the watch starts when it had none.
    void Joined(const std::string& key, const std::string& name, const RedisReply& reply,
                std::function<void(SharedRooms::Joined)> done) {
        if (auto refusal = RefusalIn(reply)) {
            return ToCore([done = std::move(done), refusal = std::move(*refusal)] { done(refusal); });
        }
        auto joined = ParseJoined(reply, name);
        if (!joined) {
            return ToCore([done = std::move(done)] {
                done(SharedRoomRefusal{RoomErrorCode::StoreUnavailable,
                                       "the room store gave an unreadable room"});
            });
        }
        auto it = watches.find(key);
        ToCore([done = std::move(done), joined = std::move(*joined)]() mutable { done(std::move(joined)); });
        if (it == watches.end()) return;
        Watch& watch = it->second;
        if (!watch.positionKnown) {
            const RedisReply* ids = Element(reply, 4);
            const RedisReply* served = Element(reply, 7);
            for (std::size_t i = 0; ids && served && i < ids->elements.size() && i < served->elements.size();
                 ++i)
                watch.nodeOf[ids->elements[i].text] = served->elements[i].text;
            if (const RedisReply* held = Element(reply, 6))
                for (const auto& h : held->elements) watch.held.insert(h.text);
            watch.positionKnown = true;
            watch.position =
                Element(reply, 1)->integer > 0 ? static_cast<std::uint64_t>(Element(reply, 1)->integer) : 0;
        }
        Drain(key, watch);
    }
};

RedisRoomStore::RedisRoomStore(RedisStoreOptions options, std::function<void(std::function<void()>)> post,
                               ServerLog& log)
    : _impl(std::make_shared<Impl>(std::move(options), std::move(post), log)) {}

RedisRoomStore::~RedisRoomStore() {
    Stop();
}

void RedisRoomStore::Start() {
    _impl->Start();
}

void RedisRoomStore::Stop() {
    _impl->Stop();
}

void RedisRoomStore::SetListener(Listener listener) {
    _impl->listener = std::move(listener);
}

void RedisRoomStore::Claim(const std::string& id, const std::string& presented, const std::string& fresh,
                           std::size_t keepSeconds, std::function<void(Claimed)> done) {
    asio::post(
        _impl->io, [impl = _impl, id, presented, fresh, keepSeconds, done = std::move(done)]() mutable {
            const std::string key = "cardroom:{id:" + std::to_string(id.size()) + ":" + id + "}:token";
            impl->Run(impl->identityScript, {"", "", "1", key, presented, fresh, std::to_string(keepSeconds)},
                      [impl, done = std::move(done)](const RedisReply& reply) mutable {
                          Claimed claimed = ElementText(reply, 1);
                          if (auto refusal = RefusalIn(reply)) claimed = std::move(*refusal);
                          impl->ToCore([done = std::move(done), claimed = std::move(claimed)]() mutable {
                              done(std::move(claimed));
                          });
                      });
        });
}

void RedisRoomStore::Create(const std::string& appVersion, const std::string& name,
                            const RoomOptions& options, std::int32_t maxPlayers, const std::string& maker,
                            std::function<void(Joined)> done) {
    std::vector<std::string> words{maker, std::to_string(maxPlayers), options.isVisible ? "1" : "0",
                                   options.isOpen ? "1" : "0", PackFields(options.lobbyProperties)};
    std::size_t keys = 0, bytes = 0, lobbyBytes = 0;
    std::vector<std::string> values;
    for (const auto& [key, value] : options.initialProperties) {
        if (IsNull(value)) continue;
        ++keys;
        const std::size_t size = RoomLimits::PropertyBytes(key, value);
        bytes += size;
        if (std::find(options.lobbyProperties.begin(), options.lobbyProperties.end(), key) !=
            options.lobbyProperties.end())
            lobbyBytes += size;
        values.push_back(key);
        values.push_back(StoredValue(key, value));
    }
    for (std::size_t n : {keys, bytes, lobbyBytes}) words.push_back(std::to_string(n));
    words.push_back(_impl->options.node);
    for (auto& v : values) words.push_back(std::move(v));
    asio::post(_impl->io,
               [impl = _impl, appVersion, name, words = std::move(words), done = std::move(done)]() mutable {
                   const std::string key = RedisRoomKey(appVersion, name);
                   impl->WatchRoom(key, appVersion, name);
                   impl->Subscribed(key, [impl, key, appVersion, name, words = std::move(words),
                                          done = std::move(done)]() mutable {
                       impl->Eval(appVersion, name, "create", std::move(words),
                                  [impl, key, name, done = std::move(done)](const RedisReply& reply) mutable {
                                      impl->Joined(key, name, reply, std::move(done));
                                  });
                   });
               });
}

void RedisRoomStore::Join(const std::string& appVersion, const std::string& name, const std::string& id,
                          std::function<void(Joined)> done) {
    asio::post(_impl->io, [impl = _impl, appVersion, name, id, done = std::move(done)]() mutable {
        const std::string key = RedisRoomKey(appVersion, name);
        impl->WatchRoom(key, appVersion, name);
        impl->Subscribed(key, [impl, key, appVersion, name, id, done = std::move(done)]() mutable {
            impl->JoinOnce(key, appVersion, name, id, std::move(done), true);
        });
    });
}

void RedisRoomStore::Leave(const std::string& appVersion, const std::string& name, const std::string& id,
                           bool dropped) {
    asio::post(_impl->io, [impl = _impl, appVersion, name, id, dropped] {
        impl->Eval(appVersion, name, "leave",
                   {id, dropped ? "1" : "0", std::to_string(impl->options.reconnectWindow.count())},
                   [](const RedisReply&) {});
    });
}

void RedisRoomStore::Release(const std::string& appVersion, const std::string& name, const std::string& id) {
    asio::post(_impl->io, [impl = _impl, appVersion, name, id] {
        impl->Eval(appVersion, name, "release", {id}, [](const RedisReply&) {});
    });
}

void RedisRoomStore::Write(const std::string& appVersion, const std::string& name, const std::string& writer,
                           const PropertyTable& changes, const PropertyTable& expected,
                           const StringArray& lobbyProperties, const RoomServiceLimits& limits,
                           std::function<void(Written)> done) {
    std::vector<std::string> words{writer, std::to_string(expected.Size())};
    words.reserve(4 + 2 * expected.Size() + 4 * changes.Size() + 4);
    bool settles = false;
    for (const auto& [key, value] : expected) {
        words.push_back(key);
        words.push_back(IsNull(value) ? std::string() : StoredValue(key, value));
    }
    words.push_back(std::to_string(changes.Size()));
    for (const auto& [key, value] : changes) {
        words.push_back(key);
        words.push_back(IsNull(value) ? std::string() : StoredValue(key, value));
        if (!settles && expected.Contains(key)) {
            const PropertyValue& was = expected.Get(key);
            settles = (IsNull(was) ? std::string() : StoredValue(key, was)) != words.back();
        }
        words.push_back(std::to_string(IsNull(value) ? 0 : RoomLimits::PropertyBytes(key, value)));
        const bool lobby =
            std::find(lobbyProperties.begin(), lobbyProperties.end(), key) != lobbyProperties.end();
        words.push_back(lobby ? "1" : "0");
    }
    for (std::size_t n : {limits.maxKeysPerRoom, limits.maxBytesPerRoom, limits.maxLobbyBytesPerRoom})
        words.push_back(std::to_string(n));
    words.push_back(RoomProtocol::Encode(ServerMessage(PropertiesChanged{0, changes, writer})));
    asio::post(_impl->io, [impl = _impl, appVersion, name, words = std::move(words), done = std::move(done),
                           settles]() mutable {
        impl->Write(appVersion, name, std::move(words), std::move(done), settles);
    });
}

void RedisRoomStore::SetFlags(const std::string& appVersion, const std::string& name,
                              std::optional<bool> visible, std::optional<bool> open) {
    asio::post(_impl->io,
               [impl = _impl, appVersion, name, words = std::vector<std::string>{Flag(visible), Flag(open)}] {
                   impl->Eval(appVersion, name, "flags", words, [](const RedisReply&) {});
               });
}

namespace {

void AnswerDone(const std::shared_ptr<RedisRoomStore::Impl>& impl, const RedisReply& reply,
                SharedRooms::Done done);

}  // namespace

void RedisRoomStore::SetMaster(const std::string& appVersion, const std::string& name,
                               const std::string& requester, const std::string& target, Done done) {
    asio::post(_impl->io,
               [impl = _impl, appVersion, name, requester, target, done = std::move(done)]() mutable {
                   impl->Eval(appVersion, name, "master", {requester, target},
                              [impl, done = std::move(done)](const RedisReply& reply) mutable {
                                  AnswerDone(impl, reply, std::move(done));
                              });
               });
}

void RedisRoomStore::Call(const std::string& appVersion, const std::string& name, const RemoteCall& call,
                          const std::string& target, Done done) {
    std::vector<std::string> words{call.sender.id, target, RoomProtocol::Encode(ServerMessage(call))};
    asio::post(_impl->io,
               [impl = _impl, appVersion, name, words = std::move(words), done = std::move(done)]() mutable {
                   impl->Eval(appVersion, name, "call", std::move(words),
                              [impl, done = std::move(done)](const RedisReply& reply) mutable {
                                  AnswerDone(impl, reply, std::move(done));
                              });
               });
}

void RedisRoomStore::WatchList(const std::string& appVersion) {
    asio::post(_impl->io, [impl = _impl, appVersion] { impl->WatchList(appVersion); });
}

void RedisRoomStore::UnwatchList(const std::string& appVersion) {
    asio::post(_impl->io, [impl = _impl, appVersion] { impl->UnwatchList(appVersion); });
}

void RedisRoomStore::Unwatch(const std::string& appVersion, const std::string& name) {
    asio::post(_impl->io, [impl = _impl, key = RedisRoomKey(appVersion, name)] { impl->StopWatching(key); });
}

namespace {

void AnswerDone(const std::shared_ptr<RedisRoomStore::Impl>& impl, const RedisReply& reply,
                SharedRooms::Done done) {
    impl->ToCore([done = std::move(done), refusal = RefusalIn(reply)] { done(refusal); });
}

}  // namespace

}  // namespace cardroom::server
