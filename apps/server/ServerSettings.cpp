/*
 * Turns environment variables and command-line words into a checked ServerSettings, driven by one
 * table that both the parsing and the usage text walk. Each row carries a closure that writes its
 * value through a member pointer. Read applies the variables first and the words after them, so
 * that a word overrides a variable, and then checks what a single row cannot. Input it cannot
 * accept ends in a SettingsError. StoreNodes and AllowsRoomName interpret two of the stored texts
 * on demand, with the same parsing Read has already run once as a check.
 */
#include "ServerSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace cardroom::server {

namespace {

struct Setting {
    const char* name;   // the option without its dashes; the variable is CARDROOMD_ and the name in capitals
    const char* value;  // what the value is, for the usage text
    std::string help;
    // Parses the value and stores it in the settings. The source is the variable or option the
    // value came from, so that an error names what the user actually wrote.
    std::function<void(ServerSettings&, const std::string& value, const std::string& source)> apply;
};

// Accepts plain decimal digits within min and max, both inclusive. A sign or a leading space is
// refused because from_chars takes neither for an unsigned number.
std::uint64_t Number(const std::string& value, const std::string& source, std::uint64_t min,
                     std::uint64_t max) {
    std::uint64_t n = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The end check catches trailing text: "10x" parses as 10 but stops before the x. A number too
    // large for 64 bits comes back as an error code, not as a wrapped value.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || n < min || n > max)
        throw SettingsError(source + " must be a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", got '" + value + "'");
    return n;
}

// Makes a row for a member of RoomServiceLimits. The default in the help is read from a fresh
// RoomServiceLimits, so it follows the struct. The minimum of 1 keeps zero out unless the row
// passes its own.
template <class T>
Setting Limit(const char* name, const char* value, const char* help, T RoomServiceLimits::*field,
              std::uint64_t min = 1) {
    return {name, value, std::string(help) + " (" + std::to_string(RoomServiceLimits{}.*field) + ")",
            [field, min](ServerSettings& s, const std::string& text, const std::string& source) {
                // The upper bound is the largest value T holds, so the cast cannot cut the number
                // short.
                s.limits.*field = static_cast<T>(
                    Number(text, source, min, static_cast<std::uint64_t>(std::numeric_limits<T>::max())));
            }};
}

// Makes a row for a whole number kept in ServerSettings itself. The caller chooses both bounds,
// and max must fit T because the cast does not check. The default is not added here, so the help
// text has to state it.
template <class T>
Setting Whole(const char* name, const char* value, std::string help, T ServerSettings::*field,
              std::uint64_t min, std::uint64_t max) {
    return {name, value, std::move(help),
            [field, min, max](ServerSettings& s, const std::string& text, const std::string& source) {
                s.*field = static_cast<T>(Number(text, source, min, max));
            }};
}

// Makes a row that stores its text unchanged, an empty one included. Whatever form the text must
// have is checked after all rows are applied.
Setting Text(const char* name, const char* value, const char* help, std::string ServerSettings::*field) {
    return {name, value, help,
            [field](ServerSettings& s, const std::string& text, const std::string&) { s.*field = text; }};
}

// The order of the rows is the order of the usage text. Names must be unique, since Find stops at
// the first match.
const std::vector<Setting>& Settings() {
    using L = RoomServiceLimits;
    using S = ServerSettings;
    // Built once, on first use, and never changed afterwards, so the pointers Find returns stay
    // valid.
    static const std::vector<Setting> settings = {
        Text("listen", "ADDRESS", "the address to listen on (127.0.0.1)", &S::address),
        Whole("port", "N", "the port; 0 picks a free one (7411)", &S::port, 0, 65535),
        Whole("threads", "N", "I/O threads; 0: one per core beside the room thread, at most 8 (0)",
              &S::threads, 0, 256),
        Text("certificate", "FILE", "PEM certificate chain: serve wss:// instead of ws://",
             &S::certificateFile),
        Text("key", "FILE", "PEM private key of the certificate", &S::keyFile),
        Whole("idle-timeout", "SECONDS", "drop a connection whose peer is gone after about this long (60)",
              &S::idleSeconds, 5, 86400),
        Whole("room-list-interval", "MS", "gather room-list changes this long; 0: send each at once (100)",
              &S::roomListMilliseconds, 0, 60000),
        Text("room-name-characters", "SET",
             "the characters room names may hold, as a-zA-Z0-9_- (any printable)", &S::roomNameCharacters),
        Text("store", "redis://HOST:PORT[,...]",
             "keep the rooms in Redis (standalone or cluster), shared by every node given the same store "
             "(in this process's memory)",
             &S::store),
        Whole("store-log-length", "N",
              "changes each room's log keeps in the store for nodes that missed some (1000)",
              &S::storeLogLength, 16, 1'000'000),
        Whole("store-lease", "MS",
              "a node renews its lease in the store three times this often; when it runs out the other nodes "
              "count the node's members as dropped (3000)",
              &S::storeLeaseMilliseconds, 300, 600000),
        Limit("max-connections", "N", "connections at once", &L::maxConnections),
        Limit("max-rooms", "N", "rooms at once", &L::maxRooms),
        Limit("max-room-name-length", "BYTES", "a room name", &L::maxRoomNameLength),
        Limit("max-identity-length", "BYTES", "a player identity", &L::maxIdentityLength),
        Limit("max-app-version-length", "BYTES", "an application version", &L::maxAppVersionLength),
        Limit("max-resume-token-length", "BYTES", "a resume token", &L::maxResumeTokenLength),
        Limit("max-players-per-room", "N", "places of a room", &L::maxPlayersPerRoom),
        Limit("max-keys-per-room", "N", "properties a room holds", &L::maxKeysPerRoom),
        Limit("max-bytes-per-room", "BYTES", "keys and values a room holds", &L::maxBytesPerRoom),
        Limit("max-key-length", "BYTES", "a property key", &L::maxKeyLength),
        Limit("max-string-length", "BYTES", "a string value or array element", &L::maxStringLength),
        Limit("max-array-length", "N", "elements of a string array", &L::maxArrayLength),
        Limit("max-lobby-properties", "N", "lobby-visible properties of a room", &L::maxLobbyProperties),
        Limit("max-method-name-length", "BYTES", "a remote call's method name", &L::maxMethodNameLength),
        Limit("max-call-arguments", "N", "arguments of a remote call", &L::maxCallArguments, 0),
        Limit("max-call-bytes", "BYTES", "all arguments of a remote call", &L::maxCallBytes),
        Limit("max-frame-bytes", "BYTES", "a frame; far larger ones end the connection", &L::maxFrameBytes,
              64),
        Limit("max-messages-per-second", "N", "messages a connection may send", &L::maxMessagesPerSecond),
        Limit("max-errors-per-connection", "N", "refused messages before the connection is closed",
              &L::maxErrorsPerConnection),
        Limit("max-queued-bytes", "BYTES", "unsent output of a connection before it is dropped as too slow",
              &L::maxQueuedBytesPerConnection, 1024),
        Whole("max-buffered-bytes", "BYTES",
              "partial messages and unsent output of all connections together; a connection that would pass "
              "it is dropped (" +
                  std::to_string(ServerSettings{}.maxBufferedBytes) + ")",
              &S::maxBufferedBytes, 64 * 1024, std::numeric_limits<std::size_t>::max()),
        Limit("max-connections-per-address", "N", "connections from one address (an IPv6 /64)",
              &L::maxConnectionsPerAddress),
        Limit("max-rooms-per-address", "N", "rooms made from one address that exist at once",
              &L::maxRoomsPerAddress),
        Limit("max-rooms-per-identity", "N", "rooms made by one identity that exist at once",
              &L::maxRoomsPerIdentity),
        Limit("login-timeout", "SECONDS", "close a connection that sends no connect this long",
              &L::loginTimeoutSeconds),
        Limit("reconnect-window", "SECONDS",
              "hold a dropped member's place, and keep an empty room, this long for it to come back",
              &L::reconnectWindowSeconds, 0),
        Limit("identity-memory", "SECONDS",
              "keep the resume token of an identity nobody holds this long; only its holder may take it",
              &L::identityMemorySeconds, 0),
        Limit("max-remembered-identities", "N", "identities whose token is kept; the oldest go first",
              &L::maxRememberedIdentities, 0),
        Limit("max-refusals-per-minute", "N",
              "refused requests (not lost compare-and-sets) a connection may have, in bursts of as many",
              &L::maxRefusalsPerMinute),
        Limit("max-lobby-bytes-per-room", "BYTES", "lobby-visible keys and values of a room",
              &L::maxLobbyBytesPerRoom),
        Limit("max-room-list-entries", "N", "rooms a lobby member is listed, the newest that pass its filter",
              &L::maxRoomListEntries),
        Limit("max-room-list-filters", "N", "different room-list filters kept per application version",
              &L::maxRoomListFilters, 0),
        Limit("max-match-kinds", "N", "kinds of join-random query indexed per application version",
              &L::maxMatchKinds),
        Limit("max-pending-requests", "N", "requests waiting for the room thread before reading pauses",
              &L::maxPendingRequests),
        Limit("max-pending-per-connection", "N", "a connection's requests waiting before its reading pauses",
              &L::maxPendingPerConnection),
        Limit("request-cost-rooms", "N", "rooms looked at or listed that cost a request one more message",
              &L::requestCostRooms),
    };
    return settings;
}

std::string VariableOf(const std::string& name) {
    std::string variable = "CARDROOMD_";
    // For example, max-rooms becomes CARDROOMD_MAX_ROOMS. The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    for (char c : name)
        variable += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return variable;
}

// "a-z_" as a table of the 128 ASCII characters (a '-' first or last stands for itself).
std::array<bool, 256> CharacterSet(const std::string& spec) {
    // With 256 entries a byte of any value can index the table; those from 0x7f up stay false.
    std::array<bool, 256> allowed{};
    for (std::size_t i = 0; i < spec.size(); ++i) {
        const auto from = static_cast<unsigned char>(spec[i]);
        auto to = from;
        // A dash makes a range only when a character follows it. In "a-z_" the first pass covers a
        // to z and moves i to the z, and the loop's own step then reaches the underscore. In "a-"
        // the dash is read as a character of its own.
        if (i + 2 < spec.size() && spec[i + 1] == '-') {
            to = static_cast<unsigned char>(spec[i + 2]);
            i += 2;
        }
        // A space is the lowest character accepted and 0x7e the highest. A backward range such as
        // z-a is refused, not read as empty.
        if (from < 0x20 || to >= 0x7f || to < from)
            throw SettingsError(
                "--room-name-characters takes printable ASCII characters and ranges such as a-z");
        for (unsigned c = from; c <= to; ++c) allowed[c] = true;
    }
    return allowed;
}

// Returns null for an unknown name. The match is exact, so "port=80" finds nothing: a value has to
// be the next word.
const Setting* Find(const std::string& name) {
    for (const Setting& s : Settings())
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

// The words must not include the program's name, which would be refused as an unknown option. The
// getenv function returns null for a variable that is not set.
ServerSettings ServerSettings::Read(const std::vector<std::string>& words,
                                    const std::function<const char*(const char*)>& getenv) {
    ServerSettings settings;
    for (const Setting& s : Settings()) {
        const std::string variable = VariableOf(s.name);
        // A variable that is set but empty is still applied: a number refuses it, while a text
        // setting becomes empty. This runs before the words are read, so a bad variable throws
        // even when --help is given.
        if (const char* value = getenv(variable.c_str())) s.apply(settings, value, variable);
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help" || word == "-h") {
            settings.help = true;
            continue;
        }
        const Setting* s = word.rfind("--", 0) == 0 ? Find(word.substr(2)) : nullptr;
        if (!s) throw SettingsError("unknown option '" + word + "' (--help lists them)");
        if (i + 1 == words.size()) throw SettingsError("option '" + word + "' needs a value");
        // The next word is taken as the value whatever it looks like, even if it starts with
        // dashes. When an option is repeated, the last one wins.
        s->apply(settings, words[++i], word);
    }
    // Checked only after both sources are merged, so one may come from a variable and the other
    // from a word.
    if (settings.certificateFile.empty() != settings.keyFile.empty())
        throw SettingsError("--certificate and --key go together");
    CharacterSet(settings.roomNameCharacters);  // refuses a set that cannot be read
    settings.StoreNodes();                      // and a store that cannot be used
    return settings;
}

// An empty store gives no nodes, which RoomServer::Start takes to mean that no Redis store is
// created.
std::vector<std::string> ServerSettings::StoreNodes() const {
    if (store.empty()) return {};
    const std::string scheme = "redis://";
    if (store.rfind(scheme, 0) != 0) throw SettingsError("--store takes redis://HOST:PORT[,HOST:PORT...]");
    std::vector<std::string> nodes;
    std::string rest = store.substr(scheme.size());
    // The bound includes rest.size(), so an empty list or a trailing comma yields an empty node,
    // which is then refused instead of being ignored.
    for (std::size_t at = 0; at <= rest.size();) {
        // The min turns "no further comma" into the end of the text. For "a:1,b:2" the nodes end
        // at 3 and 7, and at then becomes 8, which ends the loop.
        const std::size_t comma = std::min(rest.find(',', at), rest.size());
        std::string node = rest.substr(at, comma - at);
        // The scheme may be repeated before a later node; it is dropped so that the result holds
        // bare HOST:PORT.
        if (node.rfind(scheme, 0) == 0) node = node.substr(scheme.size());
        const auto colon = node.rfind(':');
        // The last colon splits host from port, and the host must not be empty. The digit and
        // length checks come before stoul, which therefore cannot throw. Subtracting 1 makes port
        // 0 wrap to a huge number, so one comparison admits exactly 1 to 65535.
        const bool portOk = colon != std::string::npos && colon > 0 && colon + 1 < node.size() &&
                            std::all_of(node.begin() + static_cast<std::ptrdiff_t>(colon) + 1, node.end(),
                                        [](unsigned char c) { return std::isdigit(c); }) &&
                            node.size() - colon - 1 <= 5 && std::stoul(node.substr(colon + 1)) - 1 < 65535;
        if (!portOk) throw SettingsError("--store: '" + node + "' is not HOST:PORT");
        nodes.push_back(std::move(node));
        at = comma + 1;
    }
    return nodes;
}

// Without a configured set nothing is restricted here. With one, each byte must be in the table,
// so a name with non-ASCII characters is refused. An empty name passes, and the table is rebuilt
// on each call.
bool ServerSettings::AllowsRoomName(std::string_view name) const {
    if (roomNameCharacters.empty()) return true;
    const auto allowed = CharacterSet(roomNameCharacters);
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return allowed[static_cast<unsigned char>(c)]; });
}

std::string ServerSettings::Usage() {
    std::string usage =
        "usage: cardroomd [options]\n"
        "Every option may also be given as an environment variable: --max-rooms 10 is "
        "CARDROOMD_MAX_ROOMS=10.\n";
    for (const Setting& s : Settings()) {
        std::string option = std::string("  --") + s.name + " " + s.value;
        // Pads the option to 36 characters so that the help texts line up. One too long for that
        // still gets two spaces, and the size only grows, so nothing is cut off.
        option.resize(std::max<std::size_t>(option.size() + 2, 36), ' ');
        usage += option + s.help + "\n";
    }
    return usage;
}

}  // namespace cardroom::server
