/*
 * Makes text fit for one log line by cutting it to a byte cap, escaping what is left and noting
 * the full length if anything was cut. LogText and LogLine differ in their cap and in whether
 * backslashes are doubled.
 */
#include "RoomService/LogText.h"

namespace cardroom {

namespace {

void Escape(std::string& out, std::string_view text, bool backslashes) {
    static constexpr char digits[] = "0123456789abcdef";
    for (char ch : text) {
        // As a signed char, a UTF-8 byte would be negative and fall below 0x20; unsigned, bytes
        // from 0x80 up pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += backslashes ? "\\\\" : "\\";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += digits[c >> 4];
                    out += digits[c & 0x0F];
                } else {
                    out += ch;
                }
        }
    }
}

// Cuts at `cap` bytes without splitting a UTF-8 sequence.
std::string_view Head(std::string_view text, std::size_t cap) {
    if (text.size() <= cap) return text;
    // Steps back while the first byte cut off is a continuation byte. With a cap of 4, "abc" plus
    // a two-byte letter is cut to "abc".
    std::size_t end = cap;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string Capped(std::string_view text, std::size_t cap, bool backslashes) {
    std::string out;
    // The cap applies before escaping, so the output can be longer: one control byte may become
    // four characters.
    const std::string_view head = Head(text, cap);
    out.reserve(head.size() + 24);
    Escape(out, head, backslashes);
    if (head.size() < text.size()) out += "...(" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace

std::string LogText(std::string_view text, std::size_t cap) {
    return Capped(text, cap, true);
}

std::string LogLine(std::string_view line) {
    return Capped(line, 4096, false);
}

}  // namespace cardroom
