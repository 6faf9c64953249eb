/*
 * Parses JSON text into a flat list of nodes and offers views to walk it, and also writes JSON
 * strings and integers. The parser appends a node for a container before those of its contents
 * and, on closing it, records the index just after them; iteration then jumps from one sibling to
 * the next through that index. Strings are views into the source text or, if they held escapes,
 * into one buffer of the document, so both must outlive the values read. One UTF-8 check serves
 * the parser, the string writer and the validity test, so they agree on what is well formed.
 */
#include "Network/JsonText.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace cardroom::json {

namespace {

// False for the '\0' that Peek gives at the end, which is what stops the digit loops there.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the valid UTF-8 sequence of more than one byte at `p` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
std::size_t MultiByteSequence(const unsigned char* p, std::size_t left) {
    // The test against `left` comes first, so a sequence cut off at the end of the text gives 0
    // without a read past it.
    const auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < left && p[i] >= low && p[i] <= high;
    };
    // Read without a length check: callers pass at least one byte. They also deal with ASCII
    // themselves, as it would give 0 here.
    const unsigned char lead = p[0];
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // Only the second byte needs tighter bounds: after E0 a value below A0 would be overlong,
        // and after ED a value above 9F would encode a surrogate (U+D800 to U+DFFF).
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// Writes one to four bytes and returns the position after them. U+20AC, for example, takes the
// third branch and becomes E2 82 AC. The room is certain because the escape in the text is longer:
// six characters for at most three bytes, or twelve for a surrogate pair's four.
char* AppendUtf8(char* out, std::uint32_t code) {
    auto byte = [](std::uint32_t b) { return static_cast<char>(static_cast<unsigned char>(b)); };
    if (code < 0x80) {
        *out++ = byte(code);
    } else if (code < 0x800) {
        *out++ = byte(0xC0 | (code >> 6));
        *out++ = byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = byte(0xE0 | (code >> 12));
        *out++ = byte(0x80 | ((code >> 6) & 0x3F));
        *out++ = byte(0x80 | (code & 0x3F));
    } else {
        *out++ = byte(0xF0 | (code >> 18));
        *out++ = byte(0x80 | ((code >> 12) & 0x3F));
        *out++ = byte(0x80 | ((code >> 6) & 0x3F));
        *out++ = byte(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace

// One pass over the text, values appended in document order; open arrays and objects wait on a stack of
// their own, not on the thread's.
class Document::Parser {
public:
    Parser(std::string_view text, Document& document) : _text(text), _document(document) {}

    void Run() {
        // Node indexes and counts are 32 bits wide. Each value takes at least one byte of text, so
        // this limit on the text also keeps them in range.
        if (_text.size() >= std::numeric_limits<std::uint32_t>::max()) Fail("the text is too long");
        std::string_view key;
        for (;;) {
            if (ParseValue(key)) {
                // An array or object was opened: its first item, or its end at once.
                SkipSpace();
                // The one place where a container may close without an item. After a comma the
                // loop goes straight to ParseValue, so "[1,]" fails with "expected a value".
                if (Peek() == Closing()) {
                    ++_at;
                    Close();
                } else {
                    key = ItemStart(true);
                    continue;
                }
            }
            // Reached after a scalar or an empty container; a key set here belongs to the value
            // that the next round parses.
            if (!NextItem(key)) break;
        }
        SkipSpace();
        // Also catches the rest of a value that stopped early, such as the 1 of "01" at the root.
        if (_at != _text.size()) Fail("unexpected text after the value");
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw SyntaxError(std::string(what) + " at byte " + std::to_string(_at));
    }

    // A NUL byte in the text looks the same as the end here, so code that must tell them apart
    // asks AtEnd.
    char Peek() const { return _at < _text.size() ? _text[_at] : '\0'; }
    bool AtEnd() const { return _at >= _text.size(); }

    void SkipSpace() {
        while (_at < _text.size()) {
            const char c = _text[_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++_at;
        }
    }

    void Expect(char c, const char* what) {
        SkipSpace();
        if (Peek() != c) Fail(AtEnd() ? "unexpected end of the text" : what);
        ++_at;
    }

    // Needs an open container, since it looks at the top of the stack.
    char Closing() const { return _document._nodes[_open.back()].kind == Kind::Object ? '}' : ']'; }

    // Before an item of the innermost open array or object (after '[', '{' or ','): an object's member
    // starts with its name, which is returned.
    std::string_view ItemStart(bool first) {
        if (_document._nodes[_open.back()].kind != Kind::Object) return {};
        SkipSpace();
        if (Peek() != '"')
            Fail(AtEnd() ? "unexpected end of the text"
                 : first ? "expected a name or '}'"
                         : "expected a name");
        const std::string_view key = ParseString();
        Expect(':', "expected ':' after a name");
        return key;
    }

    // After a whole value: on to the next item, closing what ends here. False when the root is done.
    bool NextItem(std::string_view& key) {
        // One call may close several levels: after the 1 in "[[1]]" both brackets are consumed
        // here, then the empty stack ends the parse. A scalar root never enters the loop.
        while (!_open.empty()) {
            SkipSpace();
            if (AtEnd()) Fail("unexpected end of the text");
            const char c = _text[_at];
            if (c == ',') {
                ++_at;
                key = ItemStart(false);
                return true;
            }
            if (c != Closing()) Fail(Closing() == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
            ++_at;
            Close();
        }
        return false;
    }

    void Close() {
        // All nodes added since the container opened lie inside it, so the current size is the
        // index after it. In [1,[2],3] the inner array is node 2 and gets end 4, which is the node
        // of the 3.
        _document._nodes[_open.back()].end = static_cast<std::uint32_t>(_document._nodes.size());
        _open.pop_back();
    }

    Node& Add(Kind kind, std::string_view key) {
        // Counts the value in its parent before emplace_back, which may move the nodes. For the
        // same reason the returned reference holds only until the next Add.
        if (!_open.empty()) ++_document._nodes[_open.back()].count;
        Node& node = _document._nodes.emplace_back();
        node.kind = kind;
        node.key = key;
        // Already right for a scalar, which spans one node; Close overwrites it for a container.
        node.end = static_cast<std::uint32_t>(_document._nodes.size());
        return node;
    }

    // Reads the value that starts here. True when it opened an array or an object.
    bool ParseValue(std::string_view key) {
        SkipSpace();
        if (AtEnd()) Fail("unexpected end of the text");
        const char c = _text[_at];
        switch (c) {
            case '{':
            case '[':
                ++_at;
                Add(c == '{' ? Kind::Object : Kind::Array, key);
                // Pushed after Add, so that the new container is counted in its parent and not in
                // itself. The index stays valid when the vector grows, as a pointer would not.
                _open.push_back(static_cast<std::uint32_t>(_document._nodes.size() - 1));
                return true;
            case '"': {
                const std::string_view text = ParseString();
                Add(Kind::String, key).text = text;
                return false;
            }
            case 't':
                Literal("true");
                Add(Kind::Boolean, key).boolean = true;
                return false;
            case 'f':
                Literal("false");
                Add(Kind::Boolean, key);
                return false;
            case 'n':
                Literal("null");
                Add(Kind::Null, key);
                return false;
            default:
                if (c == '-' || IsDigit(c)) {
                    ParseNumber(key);
                    return false;
                }
                Fail("expected a value");
        }
    }

    void Literal(std::string_view word) {
        // substr shortens itself at the end of the text, so a cut-off "tru" compares unequal and
        // fails here.
        if (_text.substr(_at, word.size()) != word) Fail("expected a value");
        _at += word.size();
    }

    void Digits() {
        // At least one digit is required, which rejects "-", "1." and "1e".
        if (!IsDigit(Peek())) Fail("expected a digit");
        while (IsDigit(Peek())) ++_at;
    }

    void ParseNumber(std::string_view key) {
        const std::size_t start = _at;
        const bool negative = Peek() == '-';
        if (negative) ++_at;
        // A leading zero stands alone. In "01" the number ends after the 0, and the 1 is then
        // refused as unexpected text.
        if (Peek() == '0')
            ++_at;
        else
            Digits();
        bool whole = true;
        if (Peek() == '.') {
            ++_at;
            Digits();
            whole = false;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++_at;
            if (Peek() == '+' || Peek() == '-') ++_at;
            Digits();
            whole = false;
        }
        const char* first = _text.data() + start;
        const char* last = _text.data() + _at;
        if (whole) {
            std::uint64_t magnitude = 0;
            // from_chars takes no minus sign for an unsigned type, so the sign is skipped and
            // applied below. A magnitude beyond 64 bits reports an error and falls through to the
            // floating-point path.
            const auto [end, error] = std::from_chars(first + (negative ? 1 : 0), last, magnitude);
            if (error == std::errc() && end == last) {
                // The magnitude of the lowest 64-bit integer, 2^63, does not fit the signed type,
                // so negating it after a cast would not work; it is mapped to min() directly.
                constexpr std::uint64_t lowest = std::uint64_t{1} << 63;
                if (!negative) {
                    Add(Kind::Unsigned, key).number.unsigned_ = magnitude;
                    return;
                }
                if (magnitude <= lowest) {
                    Add(Kind::Integer, key).number.integer = magnitude == lowest
                                                                 ? std::numeric_limits<std::int64_t>::min()
                                                                 : -static_cast<std::int64_t>(magnitude);
                    return;
                }
            }
        }
        // Fractions, exponents and integers beyond 64 bits.
        double value = 0;
        // Starts again from the sign. The integer 18446744073709551616, one more than 64 bits
        // hold, arrives here and is stored as a Float. from_chars ignores the locale, so the
        // decimal separator is always a point.
        const auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range)
            value =
                negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        Add(Kind::Float, key).number.float_ = value;
    }

    // A string starting at its opening quote. Without escapes it is a view of the text; with them it is
    // written into the document's buffer, which is as long as the text and so never moves.
    std::string_view ParseString() {
        ++_at;
        const std::size_t start = _at;
        while (_at < _text.size()) {
            const auto c = static_cast<unsigned char>(_text[_at]);
            // The length uses the position of the closing quote, and the increment then leaves _at
            // behind it.
            if (c == '"') return _text.substr(start, _at++ - start);
            // Unescape goes on from this backslash and needs `start` to copy the plain part
            // already passed.
            if (c == '\\') return Unescape(start);
            Character(c);
        }
        Fail("unterminated string");
    }

    // Steps over one character of a string that is not a quote or an escape.
    void Character(unsigned char c) {
        // Raw control characters are refused; in a string they have to be written as escapes.
        if (c < 0x20) Fail("control character in a string");
        if (c < 0x80) {
            ++_at;
            return;
        }
        const std::size_t n =
            MultiByteSequence(reinterpret_cast<const unsigned char*>(_text.data()) + _at, _text.size() - _at);
        if (n == 0) Fail("invalid UTF-8 in a string");
        _at += n;
    }

    std::string_view Unescape(std::size_t start) {
        // Allocated at the first escape, so a text without any costs no buffer. Later strings
        // follow in the same buffer: no escape decodes to more bytes than it takes in the text, so
        // together they fit.
        if (!_document._unescaped) {
            _document._unescaped = std::make_unique<char[]>(_text.size());
            _free = _document._unescaped.get();
        }
        char* const begin = _free;
        std::memcpy(_free, _text.data() + start, _at - start);
        _free += _at - start;
        while (_at < _text.size()) {
            const auto c = static_cast<unsigned char>(_text[_at]);
            if (c == '"') {
                ++_at;
                const std::string_view value(begin, static_cast<std::size_t>(_free - begin));
                return value;
            }
            if (c == '\\') {
                Escape();
                continue;
            }
            const std::size_t from = _at;
            Character(c);
            // Copies the whole character that Character has just checked, up to four bytes.
            std::memcpy(_free, _text.data() + from, _at - from);
            _free += _at - from;
        }
        Fail("unterminated string");
    }

    void Escape() {
        ++_at;
        if (AtEnd()) Fail("unterminated string");
        const char c = _text[_at++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                *_free++ = c;
                return;
            case 'b':
                *_free++ = '\b';
                return;
            case 'f':
                *_free++ = '\f';
                return;
            case 'n':
                *_free++ = '\n';
                return;
            case 'r':
                *_free++ = '\r';
                return;
            case 't':
                *_free++ = '\t';
                return;
            case 'u':
                break;
            default:
                // Steps back so that the reported offset is that of the bad letter.
                --_at;
                Fail("invalid escape in a string");
        }
        std::uint32_t code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) Fail("a low surrogate without its high one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The low half must follow at once as an escape of its own; any other character in
            // between is an error.
            if (_text.substr(_at, 2) != "\\u") Fail("a high surrogate without its low one");
            _at += 2;
            const std::uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate without its low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        _free = AppendUtf8(_free, code);
    }

    std::uint32_t Hex4() {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i, ++_at) {
            // At the end of the text this is '\0', no hexadecimal digit, so a cut-off escape
            // fails.
            const char c = Peek();
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                Fail("expected four hexadecimal digits after \\u");
            code = code * 16 + digit;
        }
        return code;
    }

    std::string_view _text;
    Document& _document;
    // Never passes the size of the text, which the substr calls rely on.
    std::size_t _at = 0;
    char* _free = nullptr;
    std::vector<std::uint32_t> _open;
};

Document Document::Parse(std::string_view text) {
    Document document;
    // Most frames of the protocol hold a few dozen values.
    document._nodes.reserve(16);
    Parser(text, document).Run();
    // Returning may move the document, but the nodes and the buffer stay where they are on the
    // heap, so the string views remain valid.
    return document;
}

Kind Value::kind() const {
    return _document->_nodes[_index].kind;
}

bool Value::Boolean() const {
    return _document->_nodes[_index].boolean;
}

std::int64_t Value::Integer() const {
    // Reads the union without converting, so check for Kind::Integer first: a 5 in the text is
    // Unsigned, a -5 is Integer.
    return _document->_nodes[_index].number.integer;
}

std::uint64_t Value::Unsigned() const {
    return _document->_nodes[_index].number.unsigned_;
}

double Value::Float() const {
    return _document->_nodes[_index].number.float_;
}

std::string_view Value::String() const {
    // Empty for a value that is not a string, so check the kind to tell it from "".
    return _document->_nodes[_index].text;
}

std::size_t Value::Size() const {
    return _document->_nodes[_index].count;
}

std::string_view Value::Key() const {
    // Empty for the root and for array items.
    return _document->_nodes[_index].key;
}

Value Value::At(std::size_t i) const {
    auto it = begin();
    // Walks from the first item, so the cost grows with i; use the iterator to visit them all. `i`
    // must be below Size().
    for (; i > 0; --i) ++it;
    return *it;
}

std::optional<Value> Value::Find(std::string_view key) const {
    std::optional<Value> found;
    if (!IsObject()) return found;
    // Does not stop at the first match, because a later duplicate replaces it: {"a":1,"a":2} gives
    // 2.
    for (Value member : *this)
        if (member.Key() == key) found = member;
    return found;
}

Value::Iterator& Value::Iterator::operator++() {
    // Skips everything nested in the current value, so only siblings are visited.
    _index = _document->_nodes[_index].end;
    return *this;
}

Value::Iterator Value::begin() const {
    // The first child directly follows its container. For an empty container or a scalar this
    // equals end(), so a loop over it does nothing.
    return {_document, _index + 1};
}

Value::Iterator Value::end() const {
    return {_document, _document->_nodes[_index].end};
}

void AppendString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t run = 0;  // the start of the bytes that go out as they are
    auto flush = [&](std::size_t i) { out.append(text.data() + run, i - run); };
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = p[i];
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        // A valid sequence stays in the current run and goes out unchanged; an invalid byte falls
        // through to be replaced.
        if (c >= 0x80) {
            if (const std::size_t n = MultiByteSequence(p + i, size - i)) {
                i += n;
                continue;
            }
        }
        // The clean bytes before this one must go out first to keep the order.
        flush(i);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                    out.append(escape, sizeof escape);
                } else {
                    // Replaces one byte at a time, so a three-byte sequence cut off after two
                    // bytes gives two replacement characters.
                    out += "\xEF\xBF\xBD";
                }
        }
        // The next run starts after the byte just replaced, which keeps flush from writing it
        // again.
        run = ++i;
    }
    flush(size);
    out += '"';
}

void AppendInteger(std::string& out, std::int64_t value) {
    // The longest value, the lowest 64-bit integer, takes 20 characters with its sign, so to_chars
    // cannot run out of room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        // Runs of ASCII eight bytes at a time.
        if (size - i >= 8) {
            std::uint64_t word;
            // memcpy because the position need not be aligned for a 64-bit read.
            std::memcpy(&word, p + i, 8);
            // The mask picks the top bit of each byte, which ASCII leaves clear; byte order makes
            // no difference. If one is set, the loop steps singly until it is past that character.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = MultiByteSequence(p + i, size - i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

const char* Describe(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return "a boolean";
        case Kind::Integer:
        // Both integer kinds read the same, as the split by sign is internal to storage.
        case Kind::Unsigned:
            return "an integer";
        case Kind::Float:
            return "a floating-point number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    // Reached only by a number cast to Kind that names none of its values.
    return "an unknown value";
}

}  // namespace cardroom::json
