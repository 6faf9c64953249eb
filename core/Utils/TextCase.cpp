#include "Utils/TextCase.h"

#include <cstdint>

namespace cardroom {

namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // Latin-1: à … þ except the division sign; ÿ's capital lives in Latin Extended-A.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A pairs capital and small letter side by side; the capital comes first (even code)
    // except in the two runs Ĺ … ň and Ź … ž, where it is odd.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    // The Romanian comma-below letters ș and ț.
    if (c == 0x219 || c == 0x21B) return c - 1;
    return c;
}

char32_t LowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c : c + 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x218 || c == 0x21A) return c + 1;
    return c;
}

// Decodes one character of one or two bytes (every letter above fits in two); false for
// anything else, which is then copied byte by byte.
bool Decode(std::string_view text, std::size_t at, char32_t& c, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const auto continuation = [&](std::size_t i) { return at + i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const std::uint8_t first = byte(0);
    if (first < 0x80) {
        c = first;
        length = 1;
        return true;
    }
    if ((first & 0xE0) == 0xC0 && first >= 0xC2 && continuation(1)) {
        c = static_cast<char32_t>(((first & 0x1F) << 6) | (byte(1) & 0x3F));
        length = 2;
        return true;
    }
    return false;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Mapped(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        std::size_t length = 0;
        if (Decode(text, at, c, length)) {
            Encode(map(c), out);
            at += length;
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view text) {
    return Mapped(text, UpperOf);
}

std::string ToLower(std::string_view text) {
    return Mapped(text, LowerOf);
}

std::string Utf8Left(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t n = 0; end < text.size() && n < count; ++n) {
        ++end;
        while (end < text.size() && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text)
        if ((static_cast<std::uint8_t>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace cardroom
