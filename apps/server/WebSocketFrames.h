#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cardroom::server {

// A message the server read but will not hand over as text.
enum class FrameFault { TooLarge, Binary };

// WebSocket close codes the server sends.
namespace CloseCode {
inline constexpr std::uint16_t Normal = 1000;
inline constexpr std::uint16_t GoingAway = 1001;
inline constexpr std::uint16_t ProtocolError = 1002;
inline constexpr std::uint16_t NoCode = 1005;  // a close frame without a code; never sent
inline constexpr std::uint16_t BadText = 1007;
inline constexpr std::uint16_t PolicyViolation = 1008;
inline constexpr std::uint16_t TooBig = 1009;
}  // namespace CloseCode

// What a client's frames amount to, told as they complete.
class FrameEvents {
public:
    virtual ~FrameEvents() = default;
    virtual void Text(std::string&& message) = 0;
    // A message skipped unread (too large) or not understood (binary); `bytes` is its size.
    virtual void Refused(FrameFault fault, std::size_t bytes) = 0;
    virtual void Ping(std::string_view payload) = 0;
    // `code` is CloseCode::NoCode when the frame gave none.
    virtual void Close(std::uint16_t code, std::string_view reason) = 0;
    // The client broke the protocol; nothing more is read from it.
    virtual void Failed(std::uint16_t closeCode, const std::string& why) = 0;
};

// Reads what a client sends (RFC 6455 without extensions) from bytes as they arrive, in any pieces. A
// connection that waits between messages holds no buffer: only a partial message is stored. Messages over
// `maxMessage` bytes are skipped as they arrive and reported; one over `hardMessage` fails the connection
// at its first frame header, before its payload is read.
class FrameReader {
public:
    FrameReader(std::size_t maxMessage, std::size_t hardMessage)
        : _maxMessage(maxMessage), _hardMessage(hardMessage) {}

    // Feeds bytes; false once the reader failed (what follows is to be ignored).
    bool Feed(const char* data, std::size_t size, FrameEvents& events);
    // True when no frame or message is partly read.
    bool BetweenMessages() const { return !_inFrame && _headerHave == 0 && !_inMessage; }
    // The memory held for a partial message (its whole announced length is set aside at its first frame).
    std::size_t PartialBytes() const { return _inMessage && !_skipping ? _message.capacity() : 0; }

    // A server frame's header (FIN set, no mask) for a payload of `length` bytes; returns its size.
    static std::size_t Header(std::uint8_t opcode, std::size_t length, std::array<std::uint8_t, 10>& out);

    static constexpr std::uint8_t TextFrame = 0x1;
    static constexpr std::uint8_t CloseFrame = 0x8;
    static constexpr std::uint8_t PingFrame = 0x9;
    static constexpr std::uint8_t PongFrame = 0xA;

private:
    bool TakeHeader(const char*& data, std::size_t& size, FrameEvents& events);
    bool StartFrame(FrameEvents& events);
    void TakePayload(const char*& data, std::size_t& size);
    bool EndFrame(FrameEvents& events);
    bool EndMessage(FrameEvents& events);
    bool EndControl(FrameEvents& events);
    bool Fail(FrameEvents& events, std::uint16_t code, const std::string& why);

    std::size_t _maxMessage;
    std::size_t _hardMessage;
    bool _failed = false;

    // The frame being read.
    std::array<std::uint8_t, 14> _header{};
    std::uint8_t _headerHave = 0;
    bool _inFrame = false;
    bool _fin = false;
    std::uint8_t _opcode = 0;
    std::array<std::uint8_t, 4> _mask{};
    std::uint64_t _remaining = 0;
    std::uint64_t _maskOffset = 0;
    std::string _control;  // a control frame's payload (at most 125 bytes)

    // The message being read, over one or more frames.
    bool _inMessage = false;
    std::uint8_t _messageOpcode = 0;
    std::uint64_t _messageBytes = 0;
    bool _skipping = false;  // too large: its bytes are counted and dropped
    std::string _message;
};

}  // namespace cardroom::server
