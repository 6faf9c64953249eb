/*
 * Measures and checks names and property tables against byte limits. The functions build on one
 * another: CheckTable runs CheckProperty on the entries, which looks at the key and then at the
 * value, while TableBytes sums PropertyBytes. IsValidName walks a text one UTF-8 sequence at a
 * time and stops at the first bad one. Nothing here keeps state; a problem comes back as a message
 * or as false.
 */
#include "RoomService/RoomLimits.h"

#include <variant>

namespace cardroom::RoomLimits {

namespace {

// The length of the UTF-8 sequence that starts with `lead`, or 0 when it cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // The bytes 0x80 to 0xbf only continue a sequence, and 0xc0 and 0xc1 could only start overlong
    // forms, so they all fall through to 0.
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

// Decodes one well-formed sequence (no overlong forms, no surrogates, nothing above U+10FFFF).
std::optional<char32_t> Decode(std::string_view text, std::size_t at, std::size_t length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    // The mask keeps the payload of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07 for
    // four. So 0xc3 0xa9 gives 3, then (3 << 6) | 0x29 = 0xe9.
    char32_t code = length == 1 ? byte(0) : byte(0) & (0xffu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return std::nullopt;
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    // Indexed by length: the least code point that needs that many bytes. 0xe0 0x80 0x80 decodes
    // to 0, below 0x800, and is refused as overlong.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return std::nullopt;
    return code;
}

bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

struct ValueBytes {
    std::size_t operator()(std::monostate) const { return 0; }
    std::size_t operator()(std::int32_t) const { return 4; }
    std::size_t operator()(bool) const { return 1; }
    std::size_t operator()(const std::string& v) const { return v.size(); }
    std::size_t operator()(const StringArray& v) const {
        std::size_t total = 0;
        // The extra byte gives empty elements a cost too: {"ab", "", "c"} counts 3 + 3 = 6.
        for (const auto& s : v) total += s.size() + 1;
        return total;
    }
};

// A size equal to its limit passes. Null, integers and booleans have nothing to check.
std::optional<std::string> CheckValue(std::string_view key, const PropertyValue& value,
                                      const RoomServiceLimits& limits) {
    const std::string name = "\"" + std::string(key) + "\"";
    if (const auto* s = std::get_if<std::string>(&value); s && s->size() > limits.maxStringLength)
        return "the string of " + name + " is longer than " + std::to_string(limits.maxStringLength) +
               " bytes";
    if (const auto* a = std::get_if<StringArray>(&value)) {
        if (a->size() > limits.maxArrayLength)
            return "the array of " + name + " has more than " + std::to_string(limits.maxArrayLength) +
                   " elements";
        for (const auto& s : *a)
            if (s.size() > limits.maxStringLength)
                return "an element of " + name + " is longer than " + std::to_string(limits.maxStringLength) +
                       " bytes";
    }
    return std::nullopt;
}

}  // namespace

std::size_t PropertyBytes(std::string_view key, const PropertyValue& value) {
    return key.size() + std::visit(ValueBytes{}, value);
}

std::size_t TableBytes(const PropertyTable& table) {
    std::size_t total = 0;
    for (const auto& [key, value] : table) total += PropertyBytes(key, value);
    return total;
}

bool IsValidName(std::string_view text, std::size_t maxLength) {
    if (text.empty() || text.size() > maxLength) return false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        // Decode reads `length` bytes without a bounds check, so a sequence cut off by the end of
        // the text must be refused first.
        if (length == 0 || at + length > text.size()) return false;
        const auto code = Decode(text, at, length);
        if (!code || IsControl(*code)) return false;
        at += length;
    }
    return true;
}

std::optional<std::string> CheckProperty(std::string_view key, const PropertyValue& value,
                                         const RoomServiceLimits& limits) {
    if (key.empty()) return "a property key is empty";
    // An over-long key is refused before CheckValue, which quotes the whole key in its messages.
    if (key.size() > limits.maxKeyLength)
        return "the key \"" + std::string(key.substr(0, 16)) + "...\" is longer than " +
               std::to_string(limits.maxKeyLength) + " bytes";
    return CheckValue(key, value, limits);
}

std::optional<std::string> CheckTable(const PropertyTable& table, const RoomServiceLimits& limits) {
    for (const auto& [key, value] : table)
        if (auto problem = CheckProperty(key, value, limits)) return problem;
    return std::nullopt;
}

}  // namespace cardroom::RoomLimits
