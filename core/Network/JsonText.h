#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::json {

// The JSON of the wire protocol, read and written without building a tree of allocated nodes: a frame is
// parsed into one flat array of values whose strings point into the frame (or, when they held escapes,
// into one buffer of the document), and messages are written straight into their text. Every frame of
// every connection goes through here, so both sides stay cheap.

// Why a text is not JSON; what() names the fault and its byte offset.
struct SyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

class Document;

// One value of a parsed document; valid while its document lives (and the text it was parsed from).
class Value {
public:
    Kind kind() const;
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBoolean() const { return kind() == Kind::Boolean; }
    // An integer without fraction or exponent that fits 64 bits: negative ones are Integer, the others
    // Unsigned. Larger integers, and any number written with a fraction or an exponent, are Float.
    bool IsInteger() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    bool Boolean() const;
    std::int64_t Integer() const;    // Kind::Integer
    std::uint64_t Unsigned() const;  // Kind::Unsigned
    double Float() const;            // Kind::Float
    std::string_view String() const;

    // The number of items of an array or members of an object.
    std::size_t Size() const;
    // An array's item or an object's member by position, in the order of the text.
    Value At(std::size_t i) const;
    // The name of an object's member (the value At returned).
    std::string_view Key() const;
    // The member of that name; of duplicate names the last counts, as in most readers.
    std::optional<Value> Find(std::string_view key) const;

    // Iterates the items or members in order.
    class Iterator {
    public:
        Value operator*() const { return {_document, _index}; }
        Iterator& operator++();
        bool operator==(const Iterator&) const = default;

    private:
        friend class Value;
        Iterator(const Document* d, std::uint32_t i) : _document(d), _index(i) {}
        const Document* _document;
        std::uint32_t _index;
    };
    Iterator begin() const;
    Iterator end() const;

private:
    friend class Document;
    Value(const Document* d, std::uint32_t i) : _document(d), _index(i) {}
    const Document* _document;
    std::uint32_t _index;
};

class Document {
public:
    // Parses the whole text (white space around the value allowed); throws SyntaxError. Strings must be
    // valid UTF-8 and escapes must name Unicode scalar values. Nesting depth is not limited: the parser
    // keeps its own stack, so a hostile frame cannot exhaust the thread's.
    static Document Parse(std::string_view text);

    Value Root() const { return {this, 0}; }

    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;

private:
    friend class Value;
    struct Node {
        Kind kind = Kind::Null;
        bool boolean = false;
        std::uint32_t count = 0;  // items or members
        std::uint32_t end = 0;    // the index after this value and everything in it
        union {
            std::int64_t integer;
            std::uint64_t unsigned_;
            double float_;
        } number{0};
        std::string_view text;  // a string's value
        std::string_view key;   // the member name, when the value belongs to an object
    };
    Document() = default;
    class Parser;

    std::vector<Node> _nodes;
    std::unique_ptr<char[]> _unescaped;  // strings that held escapes, never longer than the text
};

// Appends `text` as a JSON string, quotes included. Bytes that are not valid UTF-8 are written as U+FFFD,
// so that what goes out is always readable.
void AppendString(std::string& out, std::string_view text);
void AppendInteger(std::string& out, std::int64_t value);
void AppendUnsigned(std::string& out, std::uint64_t value);

// True when `text` is well-formed UTF-8 (RFC 3629).
bool IsUtf8(std::string_view text);

// A description of a value's kind for messages: "an integer", "a string", ...
const char* Describe(Kind kind);

}  // namespace cardroom::json
