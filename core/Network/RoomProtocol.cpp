/*
 * Turns room messages into JSON text and back from one set of field lists. A Describe overload
 * names the fields of a message, and the visitor handed to it decides what happens to each: Writer
 * appends it to a string, Reader fills it from parsed JSON, FieldNames only notes the name.
 * Encoding writes the type ahead of the fields; decoding finds the type first, then reads into the
 * alternative that carries it. A refusal at any depth is thrown as ReadError with the path of the
 * value, and Decode or DecodeValue catches it at the top.
 */
#include "Network/RoomProtocol.h"

#include "Network/JsonText.h"

#include <algorithm>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace cardroom::RoomProtocol {

namespace {

// Raised while reading a frame; turned into a ProtocolError at the top.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ignores const, so one Describe serves both directions: Writer hands over a const message, Reader
// one it can fill.
template <class M, class T>
concept Is = std::same_as<std::remove_const_t<M>, T>;

// Only Reader acts on this, and only for fields that are not std::optional. A missing Optional
// field keeps the value the message was constructed with.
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
    v.Field("order", m.order);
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

template <class V, Is<SetRoomListFilterRequest> M>
void Describe(V& v, M& m) {
    v.Field("expectedProperties", m.expectedProperties);
    v.Field("maxPlayers", m.maxPlayers);
}

// No fields, yet the overload must exist, as EncodeAny and ReadObject call Describe on whichever
// message they handle. A strict read then refuses anything beside the type.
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
// Straight into the text, fields in the order of their description.

void WriteValue(std::string& out, const std::string& v) {
    json::AppendString(out, v);
}
void WriteValue(std::string& out, std::int32_t v) {
    json::AppendInteger(out, v);
}
void WriteValue(std::string& out, std::uint64_t v) {
    json::AppendUnsigned(out, v);
}
void WriteValue(std::string& out, bool v) {
    out += v ? "true" : "false";
}

void WriteValue(std::string& out, const StringArray& values) {
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        json::AppendString(out, values[i]);
    }
    out += ']';
}

// Each alternative goes to the WriteValue overload for its type. Those for integers and booleans
// must be declared above this lambda: argument-dependent lookup does not work for built-in types,
// so a later one would not be found.
void WriteValue(std::string& out, const PropertyValue& value) {
    std::visit(
        [&out](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                out += "null";
            else
                WriteValue(out, v);
        },
        value);
}

void WriteValue(std::string& out, const PropertyTable& table) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : table) {
        if (!first) out += ',';
        first = false;
        json::AppendString(out, key);
        out += ':';
        WriteValue(out, value);
    }
    out += '}';
}

// Writes the members of one object; the caller writes the braces. Nested objects append to the
// same string but get a Writer of their own, since `first` decides the comma and has to start
// afresh inside each pair of braces.
struct Writer {
    std::string& out;
    bool first = true;

    template <class T>
    void Field(const char* name, const T& value, Presence = Presence::Optional) {
        Name(name);
        Write(out, value);
    }
    // An empty optional is still written, as null, which Reader turns back into an empty one.
    template <class T>
    void Field(const char* name, const std::optional<T>& value, Presence = Presence::Optional) {
        Name(name);
        if (value)
            Write(out, *value);
        else
            out += "null";
    }
    // Being no template, this wins over both overloads above for a flag. It returns before Name,
    // so a skipped flag leaves neither a key nor a stray comma.
    void Field(const char* name, const std::optional<bool>& value, Presence = Presence::Optional) {
        if (!value) return;  // an absent flag means "unchanged"
        Name(name);
        WriteValue(out, *value);
    }

    void Name(const char* name) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;  // field names are plain ASCII
        out += "\":";
    }

    template <class T>
    static void Write(std::string& out, const T& value) {
        // Decided at compile time: a type with a Describe overload becomes an object, any other
        // needs a WriteValue. Adding a Describe for a type therefore changes its form in the text,
        // and Reader::Read follows by the same test.
        if constexpr (requires(Writer & w) { Describe(w, value); }) {
            out += '{';
            Writer writer{out};
            Describe(writer, value);
            out += '}';
        } else {
            WriteValue(out, value);
        }
    }
    // Described parts become objects inside the array. A vector of strings is kept out by the
    // constraint and takes the general Write, which ends in WriteValue.
    template <class T>
    requires(!std::same_as<T, std::string>) static void Write(std::string& out,
                                                              const std::vector<T>& values) {
        out += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) out += ',';
            Write(out, values[i]);
        }
        out += ']';
    }
};

// ---- Reading ----

using json::Value;

// Where a value sits in the frame ("options.maxPlayers", "arguments[1]"), spelled out only for a refusal.
struct Path {
    // Paths form a chain on the stack, from the value being read up to the frame, so a successful
    // read builds no text. Each link points at its parent and only views its name, so a Path must
    // not outlive the call it was passed to.
    const Path* parent = nullptr;
    std::string_view name;
    std::size_t index = 0;
    bool isIndex = false;

    Path Member(std::string_view n) const { return {this, n, 0, false}; }
    Path Item(std::size_t i) const { return {this, {}, i, true}; }

    // Works from the root down by recursion; the root has no name and adds nothing. Item(1) under
    // Member("arguments") gives "arguments" and then "[1]", while a member below "options" gets a
    // dot in between.
    std::string Text() const {
        std::string out = parent ? parent->Text() : std::string();
        if (isIndex) return out + "[" + std::to_string(index) + "]";
        if (name.empty()) return out;
        return out.empty() ? std::string(name) : out + "." + std::string(name);
    }
};

const char* KindOf(const Value& v) {
    return json::Describe(v.kind());
}

[[noreturn]] void Fail(const Path& path, const std::string& what) {
    throw ReadError("'" + path.Text() + "' " + what);
}

[[noreturn]] void WrongType(const Path& path, const char* wanted, const Value& got) {
    Fail(path, std::string("must be ") + wanted + ", not " + KindOf(got));
}

// An Unsigned value is compared before the cast, so 18446744073709551615 is refused instead of
// turning into -1. It is not checked against `min`, and `max` is cast to unsigned: callers must
// pass a `min` of zero or less and a `max` that is not negative, as both overloads below do.
std::int64_t Integer(const Value& in, const Path& path, std::int64_t min, std::int64_t max,
                     const char* wanted) {
    if (in.kind() == json::Kind::Unsigned) {
        const std::uint64_t value = in.Unsigned();
        if (value > static_cast<std::uint64_t>(max)) Fail(path, std::string("is out of range for ") + wanted);
        return static_cast<std::int64_t>(value);
    }
    if (in.kind() != json::Kind::Integer) WrongType(path, wanted, in);
    const std::int64_t value = in.Integer();
    if (value < min || value > max) Fail(path, std::string("is out of range for ") + wanted);
    return value;
}

void FromJson(const Value& in, std::string& out, const Path& path) {
    if (!in.IsString()) WrongType(path, "a string", in);
    out = in.String();
}

void FromJson(const Value& in, std::int32_t& out, const Path& path) {
    out = static_cast<std::int32_t>(Integer(in, path, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), "a 32-bit integer"));
}

// Accepts 0 to 9007199254740991; -1 and 9007199254740992 are out of range.
void FromJson(const Value& in, std::uint64_t& out, const Path& path) {
    // Sequence numbers stay within what every JSON reader holds exactly.
    out = static_cast<std::uint64_t>(Integer(in, path, 0, (std::int64_t{1} << 53) - 1, "a sequence number"));
}

void FromJson(const Value& in, bool& out, const Path& path) {
    if (!in.IsBoolean()) WrongType(path, "a boolean", in);
    out = in.Boolean();
}

void FromJson(const Value& in, StringArray& out, const Path& path) {
    if (!in.IsArray()) WrongType(path, "an array of strings", in);
    out.clear();
    out.reserve(in.Size());
    std::size_t i = 0;
    for (const Value item : in) {
        if (!item.IsString()) Fail(path.Item(i), std::string("must be a string, not ") + KindOf(item));
        out.emplace_back(item.String());
        ++i;
    }
}

// The JSON kind alone chooses the alternative, so null is a value here and not an absence. Kinds
// without a case, an object for one, are refused.
void FromJson(const Value& in, PropertyValue& out, const Path& path) {
    switch (in.kind()) {
        case json::Kind::Null:
            out = std::monostate{};
            return;
        case json::Kind::Boolean:
            out = in.Boolean();
            return;
        case json::Kind::String:
            out = std::string(in.String());
            return;
        case json::Kind::Integer:
        case json::Kind::Unsigned: {
            std::int32_t value = 0;
            FromJson(in, value, path);
            out = value;
            return;
        }
        case json::Kind::Array: {
            // Checked ahead of the StringArray overload, so that a mixed array such as ["a", 1] is
            // reported against the whole property, with the rule it breaks, and not as one bad
            // item.
            for (const Value item : in)
                if (!item.IsString())
                    Fail(path, std::string("is an array holding ") + KindOf(item) +
                                   "; arrays may hold only strings");
            StringArray values;
            FromJson(in, values, path);
            out = std::move(values);
            return;
        }
        default:
            Fail(path, std::string("is ") + KindOf(in) +
                           "; property values are 32-bit integers, booleans, strings, string arrays or null");
    }
}

void FromJson(const Value& in, PropertyTable& out, const Path& path) {
    if (!in.IsObject()) WrongType(path, "an object of properties", in);
    PropertyTable::Entries entries;
    entries.reserve(in.Size());
    for (const Value member : in) {
        PropertyValue parsed;
        // The key extends the path, so a bad value is named as, say, 'properties.level'.
        FromJson(member, parsed, path.Member(member.Key()));
        entries.emplace_back(std::string(member.Key()), std::move(parsed));
    }
    out = PropertyTable::FromEntries(std::move(entries));
}

// Collects the names a description asks for.
struct FieldNames {
    std::vector<std::string_view>& names;
    template <class F>
    void Field(const char* name, F&, Presence = Presence::Optional) {
        names.emplace_back(name);
    }
};

// Reads the members of one JSON object. It borrows the object and the path, so it lives no longer
// than the ReadObject call that makes it; `matched` counts the members found, for the check on
// leftovers.
struct Reader {
    const Value& in;
    const Path& path;
    bool strict;
    std::size_t matched = 0;

    template <class T>
    void Field(const char* name, T& value, Presence presence = Presence::Optional) {
        const auto found = in.Find(name);
        if (!found) {
            if (presence == Presence::Required) Fail(path.Member(name), "is missing");
            return;
        }
        ++matched;
        Read(*found, value, path.Member(name), strict);
    }
    // Keeps three cases apart: an absent name leaves the value alone, null empties it, and
    // anything else is read into a fresh T before it replaces the old value. `Presence` is ignored
    // here. A null still counts as matched, since the field is known.
    template <class T>
    void Field(const char* name, std::optional<T>& value, Presence = Presence::Optional) {
        const auto found = in.Find(name);
        if (!found) return;
        ++matched;
        if (found->IsNull()) return value.reset();
        T read{};
        Read(*found, read, path.Member(name), strict);
        value = std::move(read);
    }

    template <class T>
    static void Read(const Value& value, T& out, const Path& path, bool strict) {
        // The mirror of Writer::Write. A nested object passes 0 for `extra`, because only the
        // frame itself carries a type beside its described fields.
        if constexpr (requires(Reader & r) { Describe(r, out); }) {
            if (!value.IsObject()) WrongType(path, "an object", value);
            ReadObject(value, out, path, strict, 0);
        } else {
            FromJson(value, out, path);
        }
    }
    template <class T>
    requires(!std::same_as<T, std::string>) static void Read(const Value& value, std::vector<T>& out,
                                                             const Path& path, bool strict) {
        if (!value.IsArray()) WrongType(path, "an array", value);
        out.clear();
        std::size_t i = 0;
        for (const Value item : value) {
            T read{};
            // Each element puts its index in the path, so a third room without a name is reported
            // as 'rooms[2].name'.
            Read(item, read, path.Item(i++), strict);
            out.push_back(std::move(read));
        }
    }

    // `extra` is the number of members the frame holds beside the described ones, 1 for the type.
    // A strict JoinRoomRequest with a name and a stray colour has three members while matched +
    // extra is 2, so the search below runs and names the stray one. When the counts agree, no list
    // of names is built.
    template <class T>
    static void ReadObject(const Value& value, T& out, const Path& path, bool strict, std::size_t extra) {
        Reader reader{value, path, strict};
        Describe(reader, out);
        // Only when something was left over: name the first field that no description asked for.
        if (strict && reader.matched + extra != value.Size()) {
            std::vector<std::string_view> known;
            FieldNames names{known};
            Describe(names, out);
            for (const Value member : value) {
                // Lets the type pass at the top of the frame only, where the path has no parent;
                // in a nested object it is a field like any other.
                if (extra && !path.parent && member.Key() == "type") continue;
                if (std::find(known.begin(), known.end(), member.Key()) == known.end())
                    Fail(path.Member(member.Key()), "is not a field of this message");
            }
        }
    }
};

template <class Variant, std::size_t... I>
std::optional<Variant> ReadByType(std::string_view type, const Value& in, bool strict,
                                  std::index_sequence<I...>) {
    std::optional<Variant> out;
    const Path root;
    // The null pointer only carries the alternative's type into the lambda, so nothing but the
    // match is constructed. The fold goes through the variant in order, and once `out` is set the
    // rest are skipped. An `out` left empty means the type is unknown.
    auto tryOne = [&]<class M>(M*) {
        if (out || M::Type != type) return;
        M message{};
        Reader::ReadObject(in, message, root, strict, 1);
        out = std::move(message);
    };
    (tryOne(static_cast<std::variant_alternative_t<I, Variant>*>(nullptr)), ...);
    return out;
}

template <class Variant>
std::variant<Variant, ProtocolError> Decode(std::string_view text, bool strict) {
    // Declared outside the try block so that the type noted in `request` survives a throw: a bad
    // field is then reported together with the request it belongs to.
    ProtocolError error;
    try {
        const json::Document document = json::Document::Parse(text);
        const Value in = document.Root();
        if (!in.IsObject())
            throw ReadError(std::string("a message must be a JSON object, not ") + KindOf(in));
        const auto type = in.Find("type");
        if (!type) throw ReadError("a message needs a 'type'");
        if (!type->IsString()) throw ReadError(std::string("'type' must be a string, not ") + KindOf(*type));
        error.request = type->String();
        auto message = ReadByType<Variant>(error.request, in, strict,
                                           std::make_index_sequence<std::variant_size_v<Variant>>());
        if (message) return std::move(*message);
        // At most the first 64 bytes of the type are echoed, and `request` is emptied: when it is
        // set, it names a message this variant knows.
        error.message = "unknown message type '" + error.request.substr(0, 64) + "'";
        error.request.clear();
    } catch (const json::SyntaxError& e) {
        error.message = std::string("not JSON: ") + e.what();
    } catch (const ReadError& e) {
        error.message = e.what();
    }
    return error;
}

template <class Variant>
std::string EncodeAny(const Variant& message) {
    return std::visit(
        [](const auto& m) {
            std::string out;
            out.reserve(256);  // most messages fit
            out += "{\"type\":";
            json::AppendString(out, m.Type);
            // Starts with `first` false, as the type is already in the object and the next field
            // needs a comma ahead of it.
            Writer writer{out, false};
            Describe(writer, m);
            out += '}';
            return out;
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
    // Lenient about extra fields only: an unknown type, a missing Required field or a value of the
    // wrong type still gives a ProtocolError.
    return Decode<ServerMessage>(text, false);
}

std::string EncodeValue(const PropertyValue& value) {
    std::string out;
    WriteValue(out, value);
    return out;
}

// The text null is a valid value and gives a PropertyValue holding monostate. nullopt is for
// broken JSON and for what a property cannot hold, such as an object or an integer beyond 32 bits.
std::optional<PropertyValue> DecodeValue(std::string_view text) {
    try {
        const json::Document document = json::Document::Parse(text);
        PropertyValue value;
        FromJson(document.Root(), value, Path{});
        return value;
    } catch (const json::SyntaxError&) {
        return std::nullopt;
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

}  // namespace cardroom::RoomProtocol
