#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Network/RoomProtocol.h"

namespace cardroom::test {

struct FrameSpec {
    std::uint8_t opcode = 1;
    std::string payload;
    bool fin = true;
    bool masked = true;
    std::uint8_t reserved = 0;  // the RSV bits, already shifted into place
    int lengthForm = 0;         // 0: the shortest; 126 or 127: that form whatever the length
};

// A frame as a client sends it, masked with a key that changes every byte, or broken as asked.
inline std::string ClientFrame(const FrameSpec& f) {
    std::string out;
    out += static_cast<char>((f.fin ? 0x80 : 0) | f.reserved | f.opcode);
    const std::size_t n = f.payload.size();
    const int form = f.lengthForm ? f.lengthForm : n < 126 ? 0 : n <= 0xffff ? 126 : 127;
    const char mask = f.masked ? char(0x80) : char(0);
    if (form == 0) {
        out += static_cast<char>(mask | static_cast<char>(n));
    } else if (form == 126) {
        out += static_cast<char>(mask | 126);
        for (int shift : {8, 0}) out += static_cast<char>((n >> shift) & 0xff);
    } else {
        out += static_cast<char>(mask | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            out += static_cast<char>((std::uint64_t{n} >> shift) & 0xff);
    }
    const std::string key = "\x37\xfa\x21\x3d";
    if (f.masked) out += key;
    for (std::size_t i = 0; i < n; ++i)
        out += f.masked ? static_cast<char>(f.payload[i] ^ key[i % 4]) : f.payload[i];
    return out;
}

inline const char* const UpgradeRequest =
    "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

// A WebSocket client on a bare socket, byte by byte under the test's control.
class RawWebSocket {
public:
    // `receiveBuffer` > 0 shrinks the socket's receive buffer (a client that reads slowly); `from` is the
    // loopback address to connect from (127.0.0.2 is another player's address).
    explicit RawWebSocket(std::uint16_t port, int receiveBuffer = 0, const char* from = nullptr)
        : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveBuffer > 0) ::setsockopt(_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            EXPECT_EQ(::inet_pton(AF_INET, from, &local.sin_addr), 1) << from;
            EXPECT_EQ(::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << from;
        }
        timeval timeout{30, 0};
        ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~RawWebSocket() { ::close(_fd); }
    RawWebSocket(const RawWebSocket&) = delete;
    RawWebSocket& operator=(const RawWebSocket&) = delete;

    // Sends the request (and whatever follows it in the same write); returns the response's head.
    std::string Handshake(const std::string& request = UpgradeRequest, const std::string& behind = "") {
        Write(request + behind);
        std::string head;
        char c = 0;
        while (head.find("\r\n\r\n") == std::string::npos && ::read(_fd, &c, 1) == 1) head += c;
        return head;
    }

    void Write(const std::string& bytes) {
        EXPECT_EQ(::write(_fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // False once the server has closed the connection (no SIGPIPE).
    bool TrySend(const std::string& bytes) {
        return ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    void SendText(const std::string& text) { Write(ClientFrame({.opcode = 1, .payload = text})); }

    struct Frame {
        std::uint8_t opcode;
        std::string payload;
    };
    // The server's next frame, or nullopt when the connection ended (or nothing came in time).
    std::optional<Frame> ReadFrame() {
        std::string head;
        if (!ReadExactly(2, head)) return std::nullopt;
        std::uint64_t length = static_cast<std::uint8_t>(head[1]) & 0x7f;
        const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
        std::string bytes;
        if (extra && !ReadExactly(static_cast<std::size_t>(extra), bytes)) return std::nullopt;
        if (extra) length = 0;
        for (char b : bytes) length = (length << 8) | static_cast<std::uint8_t>(b);
        std::string payload;
        if (!ReadExactly(static_cast<std::size_t>(length), payload)) return std::nullopt;
        return Frame{static_cast<std::uint8_t>(head[0] & 0x0f), payload};
    }
    // The next text frame read as a server message, or nullopt when none came.
    std::optional<ServerMessage> ReadMessage() {
        for (;;) {
            auto frame = ReadFrame();
            if (!frame) return std::nullopt;
            if (frame->opcode != 1) continue;
            auto decoded = RoomProtocol::DecodeServerMessage(frame->payload);
            if (auto* message = std::get_if<ServerMessage>(&decoded)) return std::move(*message);
            ADD_FAILURE() << "an unreadable frame: " << frame->payload;
            return std::nullopt;
        }
    }
    // The next frame that is not a text frame.
    std::optional<Frame> ReadControl() {
        for (;;) {
            auto frame = ReadFrame();
            if (!frame || frame->opcode != 1) return frame;
        }
    }
    // True when the server has closed its side: nothing more comes.
    bool Ended() {
        char c = 0;
        return ::read(_fd, &c, 1) == 0;
    }

private:
    bool ReadExactly(std::size_t n, std::string& out) {
        out.resize(n);
        for (std::size_t have = 0; have < n;) {
            const ssize_t got = ::read(_fd, out.data() + have, n - have);
            if (got <= 0) return false;
            have += static_cast<std::size_t>(got);
        }
        return true;
    }

    int _fd;
};

}  // namespace cardroom::test
