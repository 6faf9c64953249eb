#include "Network/RoomProtocol.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace cardroom::RoomProtocol {

namespace {

using Json = nlohmann::json;

// Raised while reading a frame; turned into a ProtocolError at the top.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class M, class T>
concept Is = std::same_as<std::remove_const_t<M>, T>;

enum class Presence { Optional, Required };
constexpr Presence Required = Presence::Required;

// Every message and part is described once, field by field; the same description writes and reads it.

template <class V, Is<RoomOptions> M>
void Describe(V& v, M& m) {
    v.Field("maxPlayers", m.maxPlayers);
    v.Field("isVisible", m.isVisible);
    v.Field("isOpen", m.isOpen);
    v.Field("initialProperties", m.initialProperties);
    v.Field("lobbyProperties", m.lobbyProperties);
}

template <class V, Is<RoomMember> M>
void Describe(V& v, M& m) {
    v.Field("id", m.id, Required);
    v.Field("number", m.number, Required);
}

template <class V, Is<RoomInfo> M>
void Describe(V& v, M& m) {
    v.Field("name", m.name, Required);
    v.Field("playerCount", m.playerCount, Required);
    v.Field("maxPlayers", m.maxPlayers, Required);
    v.Field("isOpen", m.isOpen);
    v.Field("properties", m.properties);
}

template <class V, Is<RoomSnapshot> M>
void Describe(V& v, M& m) {
    v.Field("name", m.name, Required);
    v.Field("maxPlayers", m.maxPlayers, Required);
    v.Field("isVisible", m.isVisible);
    v.Field("isOpen", m.isOpen);
    v.Field("properties", m.properties);
    v.Field("lobbyProperties", m.lobbyProperties);
    v.Field("members", m.members, Required);
    v.Field("masterClient", m.masterClient, Required);
    v.Field("sequence", m.sequence, Required);
}

template <class V, Is<ConnectRequest> M>
void Describe(V& v, M& m) {
    v.Field("appVersion", m.appVersion, Required);
    v.Field("id", m.id, Required);
    v.Field("resumeToken", m.resumeToken);
}

template <class V, Is<CreateRoomRequest> M>
void Describe(V& v, M& m) {
    v.Field("name", m.name);
    v.Field("options", m.options);
}

template <class V, Is<JoinRoomRequest> M>
void Describe(V& v, M& m) {
    v.Field("name", m.name, Required);
}

template <class V, Is<JoinRandomRoomRequest> M>
void Describe(V& v, M& m) {
    v.Field("expectedProperties", m.expectedProperties);
    v.Field("maxPlayers", m.maxPlayers);
}

template <class V, Is<LeaveRoomRequest> M>
void Describe(V&, M&) {}

template <class V, Is<SetRoomPropertiesRequest> M>
void Describe(V& v, M& m) {
    v.Field("properties", m.properties, Required);
    v.Field("expected", m.expected);
}

template <class V, Is<SetRoomFlagsRequest> M>
void Describe(V& v, M& m) {
    v.Field("isVisible", m.isVisible);
    v.Field("isOpen", m.isOpen);
}

template <class V, Is<SetMasterClientRequest> M>
void Describe(V& v, M& m) {
    v.Field("id", m.id, Required);
}

template <class V, Is<RemoteCallRequest> M>
void Describe(V& v, M& m) {
    v.Field("method", m.method, Required);
    v.Field("arguments", m.arguments);
    v.Field("target", m.target);
}

template <class V, Is<Welcome> M>
void Describe(V& v, M& m) {
    v.Field("id", m.id, Required);
    v.Field("resumeToken", m.resumeToken, Required);
}

template <class V, Is<LobbyEntered> M>
void Describe(V&, M&) {}

template <class V, Is<RoomListUpdate> M>
void Describe(V& v, M& m) {
    v.Field("full", m.full);
    v.Field("rooms", m.rooms);
    v.Field("removed", m.removed);
}

template <class V, Is<RequestFailed> M>
void Describe(V& v, M& m) {
    v.Field("request", m.request, Required);
    v.Field("code", m.code, Required);
    v.Field("message", m.message);
}

template <class V, Is<JoinedRoom> M>
void Describe(V& v, M& m) {
    v.Field("created", m.created);
    v.Field("room", m.room, Required);
}

template <class V, Is<LeftRoom> M>
void Describe(V&, M&) {}

template <class V, Is<PropertiesChanged> M>
void Describe(V& v, M& m) {
    v.Field("sequence", m.sequence, Required);
    v.Field("changes", m.changes, Required);
    v.Field("writer", m.writer, Required);
}

template <class V, Is<PlayerEntered> M>
void Describe(V& v, M& m) {
    v.Field("sequence", m.sequence, Required);
    v.Field("member", m.member, Required);
}

template <class V, Is<PlayerLeft> M>
void Describe(V& v, M& m) {
    v.Field("sequence", m.sequence, Required);
    v.Field("member", m.member, Required);
    v.Field("dropped", m.dropped);
}

template <class V, Is<MasterClientSwitched> M>
void Describe(V& v, M& m) {
    v.Field("sequence", m.sequence, Required);
    v.Field("master", m.master, Required);
}

template <class V, Is<RoomFlagsChanged> M>
void Describe(V& v, M& m) {
    v.Field("sequence", m.sequence, Required);
    v.Field("isVisible", m.isVisible, Required);
    v.Field("isOpen", m.isOpen, Required);
}

template <class V, Is<RemoteCall> M>
void Describe(V& v, M& m) {
    v.Field("method", m.method, Required);
    v.Field("arguments", m.arguments);
    v.Field("sender", m.sender, Required);
}

template <class V, Is<Disconnected> M>
void Describe(V& v, M& m) {
    v.Field("code", m.code, Required);
    v.Field("message", m.message);
}

// ---- Writing ----

Json ToJson(const std::string& v) {
    return v;
}
Json ToJson(std::int32_t v) {
    return v;
}
Json ToJson(std::uint64_t v) {
    return v;
}
Json ToJson(bool v) {
    return v;
}

Json ToJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return nullptr;
            else
                return v;
        },
        value);
}

Json ToJson(const PropertyTable& table) {
    Json out = Json::object();
    for (const auto& [key, value] : table) out[key] = ToJson(value);
    return out;
}

struct Writer {
    Json& out;

    template <class T>
    void Field(const char* name, const T& value, Presence = Presence::Optional) {
        out[name] = Write(value);
    }
    template <class T>
    void Field(const char* name, const std::optional<T>& value, Presence = Presence::Optional) {
        if (value)
            out[name] = Write(*value);
        else
            out[name] = nullptr;
    }
    void Field(const char* name, const std::optional<bool>& value, Presence = Presence::Optional) {
        if (value) out[name] = *value;  // an absent flag means "unchanged"
    }

    template <class T>
    static Json Write(const T& value) {
        if constexpr (requires(Writer & w) { Describe(w, value); }) {
            Json nested = Json::object();
            Writer writer{nested};
            Describe(writer, value);
            return nested;
        } else {
            return ToJson(value);
        }
    }
    template <class T>
    static Json Write(const std::vector<T>& values) {
        Json list = Json::array();
        for (const auto& value : values) list.push_back(Write(value));
        return list;
    }
};

// ---- Reading ----

const char* KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a floating-point number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw ReadError("'" + path + "' " + what);
}

[[noreturn]] void WrongType(const std::string& path, const char* wanted, const Json& got) {
    Fail(path, std::string("must be ") + wanted + ", not " + KindOf(got));
}

std::int64_t Integer(const Json& in, const std::string& path, std::int64_t min, std::int64_t max,
                     const char* wanted) {
    if (in.is_number_unsigned()) {
        const auto value = in.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(max)) Fail(path, std::string("is out of range for ") + wanted);
        return static_cast<std::int64_t>(value);
    }
    if (!in.is_number_integer()) WrongType(path, wanted, in);
    const auto value = in.get<std::int64_t>();
    if (value < min || value > max) Fail(path, std::string("is out of range for ") + wanted);
    return value;
}

void FromJson(const Json& in, std::string& out, const std::string& path) {
    if (!in.is_string()) WrongType(path, "a string", in);
    out = in.get_ref<const std::string&>();
}

void FromJson(const Json& in, std::int32_t& out, const std::string& path) {
    out = static_cast<std::int32_t>(Integer(in, path, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), "a 32-bit integer"));
}

void FromJson(const Json& in, std::uint64_t& out, const std::string& path) {
    // Sequence numbers stay within what every JSON reader holds exactly.
    out = static_cast<std::uint64_t>(Integer(in, path, 0, (std::int64_t{1} << 53) - 1, "a sequence number"));
}

void FromJson(const Json& in, bool& out, const std::string& path) {
    if (!in.is_boolean()) WrongType(path, "a boolean", in);
    out = in.get<bool>();
}

void FromJson(const Json& in, StringArray& out, const std::string& path) {
    if (!in.is_array()) WrongType(path, "an array of strings", in);
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_string())
            Fail(path + "[" + std::to_string(i) + "]", std::string("must be a string, not ") + KindOf(in[i]));
        out.push_back(in[i].get<std::string>());
    }
}

void FromJson(const Json& in, PropertyValue& out, const std::string& path) {
    switch (in.type()) {
        case Json::value_t::null:
            out = std::monostate{};
            return;
        case Json::value_t::boolean:
            out = in.get<bool>();
            return;
        case Json::value_t::string:
            out = in.get<std::string>();
            return;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            std::int32_t value = 0;
            FromJson(in, value, path);
            out = value;
            return;
        }
        case Json::value_t::array: {
            StringArray values;
            for (std::size_t i = 0; i < in.size(); ++i)
                if (!in[i].is_string())
                    Fail(path, std::string("is an array holding ") + KindOf(in[i]) +
                                   "; arrays may hold only strings");
            FromJson(in, values, path);
            out = std::move(values);
            return;
        }
        default:
            Fail(path, std::string("is ") + KindOf(in) +
                           "; property values are 32-bit integers, booleans, strings, string arrays or null");
    }
}

void FromJson(const Json& in, PropertyTable& out, const std::string& path) {
    if (!in.is_object()) WrongType(path, "an object of properties", in);
    out = {};
    for (const auto& [key, value] : in.items()) {
        PropertyValue parsed;
        FromJson(value, parsed, path + "." + key);
        out.Set(key, std::move(parsed));
    }
}

// Collects the names a description asks for.
struct FieldNames {
    std::vector<std::string>& names;
    template <class F>
    void Field(const char* name, F&, Presence = Presence::Optional) {
        names.emplace_back(name);
    }
};

struct Reader {
    const Json& in;
    std::string path;
    bool strict;
    std::size_t matched = 0;

    template <class T>
    void Field(const char* name, T& value, Presence presence = Presence::Optional) {
        auto it = in.find(name);
        if (it == in.end()) {
            if (presence == Presence::Required) Fail(Join(name), "is missing");
            return;
        }
        ++matched;
        Read(*it, value, Join(name), strict);
    }
    template <class T>
    void Field(const char* name, std::optional<T>& value, Presence = Presence::Optional) {
        auto it = in.find(name);
        if (it == in.end()) return;
        ++matched;
        if (it->is_null()) return value.reset();
        T read{};
        Read(*it, read, Join(name), strict);
        value = std::move(read);
    }

    std::string Join(const char* name) const { return path.empty() ? name : path + "." + name; }

    template <class T>
    static void Read(const Json& value, T& out, const std::string& path, bool strict) {
        if constexpr (requires(Reader & r) { Describe(r, out); }) {
            if (!value.is_object()) WrongType(path, "an object", value);
            ReadObject(value, out, path, strict, 0);
        } else {
            FromJson(value, out, path);
        }
    }
    template <class T>
    static void Read(const Json& value, std::vector<T>& out, const std::string& path, bool strict) {
        if (!value.is_array()) WrongType(path, "an array", value);
        out.clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
            T item{};
            Read(value[i], item, path + "[" + std::to_string(i) + "]", strict);
            out.push_back(std::move(item));
        }
    }

    template <class T>
    static void ReadObject(const Json& value, T& out, const std::string& path, bool strict,
                           std::size_t extra) {
        Reader reader{value, path, strict};
        Describe(reader, out);
        // Only when something was left over: name the first field that no description asked for.
        if (strict && reader.matched + extra != value.size()) {
            std::vector<std::string> known;
            FieldNames names{known};
            Describe(names, out);
            for (const auto& [key, item] : value.items()) {
                if (extra && path.empty() && key == "type") continue;
                if (std::find(known.begin(), known.end(), key) == known.end())
                    Fail(path.empty() ? key : path + "." + key, "is not a field of this message");
            }
        }
    }
};

template <class Variant, std::size_t... I>
std::optional<Variant> ReadByType(std::string_view type, const Json& in, bool strict,
                                  std::index_sequence<I...>) {
    std::optional<Variant> out;
    auto tryOne = [&]<class M>(M*) {
        if (out || M::Type != type) return;
        M message{};
        Reader::ReadObject(in, message, "", strict, 1);
        out = std::move(message);
    };
    (tryOne(static_cast<std::variant_alternative_t<I, Variant>*>(nullptr)), ...);
    return out;
}

template <class Variant>
std::variant<Variant, ProtocolError> Decode(std::string_view text, bool strict) {
    ProtocolError error;
    try {
        const Json in = Json::parse(text);
        if (!in.is_object())
            throw ReadError(std::string("a message must be a JSON object, not ") + KindOf(in));
        auto type = in.find("type");
        if (type == in.end()) throw ReadError("a message needs a 'type'");
        if (!type->is_string()) throw ReadError(std::string("'type' must be a string, not ") + KindOf(*type));
        error.request = type->get<std::string>();
        auto message = ReadByType<Variant>(error.request, in, strict,
                                           std::make_index_sequence<std::variant_size_v<Variant>>());
        if (message) return std::move(*message);
        error.message = "unknown message type '" + error.request.substr(0, 64) + "'";
        error.request.clear();
    } catch (const Json::parse_error& e) {
        const std::string what = e.what();
        const std::size_t tag = what.find("] ");
        error.message = "not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
    } catch (const ReadError& e) {
        error.message = e.what();
    }
    return error;
}

template <class Variant>
std::string EncodeAny(const Variant& message) {
    return std::visit(
        [](const auto& m) {
            Json out = Json::object();
            out["type"] = std::string(m.Type);
            Writer writer{out};
            Describe(writer, m);
            return out.dump(-1, ' ', false, Json::error_handler_t::replace);
        },
        message);
}

}  // namespace

std::string Encode(const ClientMessage& message) {
    return EncodeAny(message);
}
std::string Encode(const ServerMessage& message) {
    return EncodeAny(message);
}

std::variant<ClientMessage, ProtocolError> DecodeClientMessage(std::string_view text) {
    return Decode<ClientMessage>(text, true);
}

std::variant<ServerMessage, ProtocolError> DecodeServerMessage(std::string_view text) {
    return Decode<ServerMessage>(text, false);
}

}  // namespace cardroom::RoomProtocol
