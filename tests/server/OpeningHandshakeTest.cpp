// The opening handshake as the server reads it from a bare socket: a WebSocket upgrade however its bytes
// arrive, with the frames a client sends right behind it, and a refusal for anything else.
#include <gtest/gtest.h>

#include "RawWebSocket.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::ClientFrame;
using test::RawWebSocket;
using test::TestServer;

std::string Upgrade(const std::string& headers) {
    return "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

const std::string GoodHeaders =
    "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
    "Sec-WebSocket-Version: 13\r\n";

std::string ConnectFrame() {
    return ClientFrame({.opcode = 1, .payload = R"({"type":"connect","appVersion":"t","id":"early"})"});
}

TEST(OpeningHandshake, AnUpgradeInOneBytePiecesIsAcceptedWithTheKeysAnswer) {
    TestServer server;
    RawWebSocket ws(server.port);
    const std::string request = Upgrade(GoodHeaders);
    for (char c : request) ws.Write(std::string(1, c));
    const std::string head = ws.Handshake("");
    EXPECT_EQ(head.rfind("HTTP/1.1 101 ", 0), 0u) << head;
    // The answer for the key of RFC 6455's own example.
    EXPECT_NE(head.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos) << head;
    ws.SendText(R"({"type":"connect","appVersion":"t","id":"slow"})");
    const auto welcome = ws.ReadFrame();
    ASSERT_TRUE(welcome.has_value());
    EXPECT_NE(welcome->payload.find("\"welcome\""), std::string::npos) << welcome->payload;
}

TEST(OpeningHandshake, FramesSentRightBehindTheRequestAreRead) {
    TestServer server;
    RawWebSocket ws(server.port);
    const std::string head = ws.Handshake(Upgrade(GoodHeaders), ConnectFrame());
    ASSERT_EQ(head.rfind("HTTP/1.1 101 ", 0), 0u) << head;
    const auto welcome = ws.ReadFrame();
    ASSERT_TRUE(welcome.has_value());
    EXPECT_NE(welcome->payload.find("\"welcome\""), std::string::npos) << welcome->payload;
}

TEST(OpeningHandshake, WhatIsNotAWebSocketUpgradeIsRefusedAndTheConnectionEnds) {
    struct Case {
        const char* name;
        std::string request;
        const char* answer;  // the start of the server's answer; empty: none at all
    };
    const Case cases[] = {
        {"plain GET", Upgrade(""), "HTTP/1.1 400 "},
        {"old version",
         Upgrade(
             "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
             "Sec-WebSocket-Version: 8\r\n"),
         "HTTP/1.1 400 "},
        {"short key",
         Upgrade("Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: abc\r\n"
                 "Sec-WebSocket-Version: 13\r\n"),
         "HTTP/1.1 400 "},
        {"not HTTP", "HELLO there\r\n\r\n", ""},
        {"header over the limit", Upgrade(GoodHeaders + "X-Pad: " + std::string(9000, 'p') + "\r\n"), ""},
    };
    TestServer server;
    for (const Case& c : cases) {
        RawWebSocket ws(server.port);
        const std::string head = ws.Handshake(c.request);
        if (*c.answer)
            EXPECT_EQ(head.rfind(c.answer, 0), 0u) << c.name << ": " << head;
        else
            EXPECT_EQ(head, "") << c.name;
        EXPECT_TRUE(ws.Ended()) << c.name;
    }
    // The server still serves.
    RawWebSocket ws(server.port);
    EXPECT_EQ(ws.Handshake(Upgrade(GoodHeaders)).rfind("HTTP/1.1 101 ", 0), 0u);
}

}  // namespace
}  // namespace cardroom
