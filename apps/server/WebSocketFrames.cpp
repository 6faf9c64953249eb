/*
 * Turns a client's byte stream into messages, pings and closes, and builds the headers of outgoing
 * frames. Feed alternates between collecting a header and consuming its payload, and keeps its
 * place in member state, so input may be cut at any byte. StartFrame checks a complete header and
 * sets up the frame; EndFrame then reports a control frame at once, or a data message when its
 * final fragment ends. The helpers return false to stop the loop, and once _failed is set Feed
 * takes nothing more.
 */
#include "WebSocketFrames.h"

#include "Network/JsonText.h"

#include <algorithm>

namespace cardroom::server {

namespace {

constexpr std::uint8_t ContinuationFrame = 0x0;
constexpr std::uint8_t BinaryFrame = 0x2;

bool IsControl(std::uint8_t opcode) {
    return (opcode & 0x8) != 0;
}

// The codes a peer may send in a close frame (RFC 6455 7.4, and the registered 1012-1014).
bool IsValidCloseCode(std::uint16_t code) {
    // 1004 to 1006 are left out: 1005 stands for a frame without a code and 1006 for a lost
    // connection, so neither may travel in a frame.
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

// `offset` is the position within the frame's payload, so a payload that arrives in pieces keeps
// its place in the mask: a piece starting at offset 5 begins with mask[1].
void Unmask(char* data, std::size_t size, const std::array<std::uint8_t, 4>& mask, std::uint64_t offset) {
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(static_cast<std::uint8_t>(data[i]) ^ mask[(offset + i) & 3]);
}

// The size is known only after the second byte, so until then the answer is 2. A second byte of
// 0xFE (masked, length 126) gives 2 + 2 + 4 = 8; the largest result, 2 + 8 + 4 = 14, just fills
// _header.
std::size_t HeaderSize(const std::array<std::uint8_t, 14>& header, std::uint8_t have) {
    if (have < 2) return 2;
    const std::uint8_t length = header[1] & 0x7f;
    return 2 + (length == 126 ? 2 : length == 127 ? 8 : 0) + ((header[1] & 0x80) ? 4 : 0);
}

}  // namespace

bool FrameReader::Feed(const char* data, std::size_t size, FrameEvents& events) {
    while (!_failed && size > 0) {
        if (!_inFrame) {
            if (!TakeHeader(data, size, events)) break;
            continue;
        }
        TakePayload(data, size);
        if (_remaining == 0 && !EndFrame(events)) break;
    }
    return !_failed;
}

// False when the header is not all here yet, or the frame it starts failed the connection.
bool FrameReader::TakeHeader(const char*& data, std::size_t& size, FrameEvents& events) {
    // The target is worked out again for each byte because it grows once the second one is in.
    while (size > 0 && _headerHave < HeaderSize(_header, _headerHave)) {
        _header[_headerHave++] = static_cast<std::uint8_t>(*data++);
        --size;
    }
    if (_headerHave < HeaderSize(_header, _headerHave)) return false;
    _headerHave = 0;
    if (!StartFrame(events)) return false;
    // An empty payload ends its frame here; left to Feed, it would wait for bytes that may not
    // come.
    return _remaining > 0 || EndFrame(events);
}

bool FrameReader::StartFrame(FrameEvents& events) {
    const std::uint8_t first = _header[0], second = _header[1];
    if (first & 0x70) return Fail(events, CloseCode::ProtocolError, "a frame with reserved bits set");
    if (!(second & 0x80)) return Fail(events, CloseCode::ProtocolError, "an unmasked frame");
    _fin = (first & 0x80) != 0;
    _opcode = first & 0x0f;
    std::uint64_t length = second & 0x7f;
    std::size_t at = 2;
    if (length == 126) {
        length = (std::uint64_t{_header[2]} << 8) | _header[3];
        at = 4;
        if (length < 126)
            return Fail(events, CloseCode::ProtocolError, "a frame length not in its shortest form");
    } else if (length == 127) {
        length = 0;
        for (std::size_t i = 0; i < 8; ++i) length = (length << 8) | _header[2 + i];
        at = 10;
        // Up to 65535 fits the two-byte form, and the top bit of the eight-byte form must be zero.
        if (length <= 0xffff || (length >> 63))
            return Fail(events, CloseCode::ProtocolError, "a frame length not in its shortest form");
    }
    std::copy_n(_header.begin() + static_cast<std::ptrdiff_t>(at), 4, _mask.begin());

    if (IsControl(_opcode)) {
        if (_opcode != CloseFrame && _opcode != PingFrame && _opcode != PongFrame)
            return Fail(events, CloseCode::ProtocolError, "an unknown control frame");
        if (!_fin) return Fail(events, CloseCode::ProtocolError, "a fragmented control frame");
        if (length > 125) return Fail(events, CloseCode::ProtocolError, "a control frame over 125 bytes");
        // Control frames may come between the fragments of a message, so they have their own
        // buffer and leave the message's state alone.
        _control.clear();
    } else {
        if (_opcode != ContinuationFrame && _opcode != TextFrame && _opcode != BinaryFrame)
            return Fail(events, CloseCode::ProtocolError, "an unknown data frame");
        if (_opcode == ContinuationFrame && !_inMessage)
            return Fail(events, CloseCode::ProtocolError, "a continuation frame without a message");
        if (_opcode != ContinuationFrame && _inMessage)
            return Fail(events, CloseCode::ProtocolError, "a new message inside a fragmented one");
        if (_opcode != ContinuationFrame) {
            _inMessage = true;
            _messageOpcode = _opcode;
            _messageBytes = 0;
            _skipping = false;
        }
        // Subtracting avoids the overflow that adding a huge length could cause, and cannot wrap,
        // since _messageBytes has passed this check before. With a limit of 100 and 60 bytes
        // counted, a frame of 41 fails.
        if (length > _hardMessage - _messageBytes)
            return Fail(events, CloseCode::TooBig,
                        "a message of more than " + std::to_string(_hardMessage) + " bytes");
        _messageBytes += length;
        // Binary messages are refused whole, so their bytes are not kept either.
        if (_messageBytes > _maxMessage || _messageOpcode == BinaryFrame) {
            _skipping = true;
            // A new string gives the memory back, where clear() would keep the capacity.
            _message = std::string();
        } else {
            _message.reserve(static_cast<std::size_t>(_messageBytes));
        }
    }
    _remaining = length;
    _maskOffset = 0;
    _inFrame = true;
    return true;
}

void FrameReader::TakePayload(const char*& data, std::size_t& size) {
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size, _remaining));
    std::string* into = IsControl(_opcode) ? &_control : _skipping ? nullptr : &_message;
    if (into) {
        const std::size_t had = into->size();
        // The input is const, so the bytes are copied first and unmasked in the copy.
        into->append(data, take);
        Unmask(into->data() + had, take, _mask, _maskOffset);
    }
    _maskOffset += take;
    _remaining -= take;
    data += take;
    size -= take;
}

bool FrameReader::EndFrame(FrameEvents& events) {
    _inFrame = false;
    if (IsControl(_opcode)) return EndControl(events);
    return !_fin || EndMessage(events);
}

bool FrameReader::EndMessage(FrameEvents& events) {
    _inMessage = false;
    const auto bytes = static_cast<std::size_t>(_messageBytes);
    if (_messageOpcode == BinaryFrame) {
        events.Refused(FrameFault::Binary, bytes);
    } else if (bytes > _maxMessage) {
        events.Refused(FrameFault::TooLarge, bytes);
    } else {
        // Checked on the whole message, since a character may be split between two fragments.
        if (!json::IsUtf8(_message))
            return Fail(events, CloseCode::BadText, "a text message that is not UTF-8");
        events.Text(std::move(_message));
    }
    _message = std::string();
    return !_failed;
}

// A close frame returns false even when well formed, which ends Feed without a call to Failed.
bool FrameReader::EndControl(FrameEvents& events) {
    if (_opcode == PingFrame) {
        events.Ping(_control);
        return !_failed;
    }
    if (_opcode == PongFrame) return true;
    if (_control.size() == 1) return Fail(events, CloseCode::ProtocolError, "a close frame of one byte");
    std::uint16_t code = CloseCode::NoCode;
    std::string_view reason;
    if (_control.size() >= 2) {
        // The code is big-endian: 0x03 0xE8 is 1000.
        code = static_cast<std::uint16_t>((static_cast<std::uint8_t>(_control[0]) << 8) |
                                          static_cast<std::uint8_t>(_control[1]));
        reason = std::string_view(_control).substr(2);
        if (!IsValidCloseCode(code))
            return Fail(events, CloseCode::ProtocolError, "the close code " + std::to_string(code));
        if (!json::IsUtf8(reason))
            return Fail(events, CloseCode::BadText, "a close reason that is not UTF-8");
    }
    _failed = true;  // nothing may follow a close frame
    events.Close(code, reason);
    return false;
}

// Returns false in every case, so that a caller can fail and stop in one return statement.
bool FrameReader::Fail(FrameEvents& events, std::uint16_t code, const std::string& why) {
    _failed = true;
    events.Failed(code, why);
    return false;
}

// Picks the shortest length form: 300 (0x012C) becomes 126, 0x01, 0x2C, and the result is 4. The
// second byte stays below 0x80, which leaves the mask bit clear.
std::size_t FrameReader::Header(std::uint8_t opcode, std::size_t length, std::array<std::uint8_t, 10>& out) {
    out[0] = static_cast<std::uint8_t>(0x80 | opcode);
    if (length < 126) {
        out[1] = static_cast<std::uint8_t>(length);
        return 2;
    }
    if (length <= 0xffff) {
        out[1] = 126;
        out[2] = static_cast<std::uint8_t>(length >> 8);
        out[3] = static_cast<std::uint8_t>(length);
        return 4;
    }
    out[1] = 127;
    for (std::size_t i = 0; i < 8; ++i)
        out[2 + i] = static_cast<std::uint8_t>(std::uint64_t{length} >> (56 - 8 * i));
    return 10;
}

}  // namespace cardroom::server
