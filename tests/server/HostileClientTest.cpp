// What a client that breaks the rules gets from the server: a refusal naming the fault, nothing of its
// message applied, and everyone else served as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Network/TransportErrorCode.h"
#include "RawWebSocket.h"
#include "RoomServer.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::TestServer;
using test::WirePeer;

server::ServerSettings TightSettings() {
    auto settings = TestServer::Settings();
    settings.limits.maxFrameBytes = 4096;
    settings.limits.maxKeysPerRoom = 8;
    settings.limits.maxKeyLength = 16;
    settings.limits.maxStringLength = 64;
    settings.limits.maxArrayLength = 4;
    settings.limits.maxCallArguments = 2;
    settings.limits.maxCallBytes = 512;
    settings.limits.maxErrorsPerConnection = 100;
    settings.limits.maxMessagesPerSecond = 1000;
    return settings;
}

// Two rooms of two: the attacker shares "victim" with a witness; "bystanders" is another room.
class HostileClientTest : public ::testing::Test {
protected:
    explicit HostileClientTest(server::ServerSettings settings = TightSettings()) : server(settings) {
        for (const char* id : {"attacker", "witness", "c", "d"}) {
            peers.push_back(std::make_unique<WirePeer>(*io, server.url));
            peers.back()->ConnectAs(id);
        }
        RoomOptions options;
        options.initialProperties = {{"step", 0}};
        sequence = attacker().Create("victim", options).room.sequence;
        witness().Join("victim");
        c().Create("bystanders", options);
        d().Join("bystanders");
        attacker().Await<PlayerEntered>();
        c().Await<PlayerEntered>();
    }

    WirePeer& attacker() { return *peers[0]; }
    WirePeer& witness() { return *peers[1]; }
    WirePeer& c() { return *peers[2]; }
    WirePeer& d() { return *peers[3]; }

    // Nothing reached the victim room, the attacker is still served, and so is the other room.
    void ExpectNothingAppliedAndEveryoneServed() {
        EXPECT_TRUE(WirePeer::Only<PropertiesChanged>(witness().Sync()).empty());
        attacker().Send(SetRoomPropertiesRequest{{{"step", 1}}, {{"step", 0}}});
        const auto change = witness().Await<PropertiesChanged>();
        EXPECT_EQ(change.sequence, sequence + 2) << "no event between the witness's entry and this write";
        EXPECT_EQ(change.writer, "attacker");
        c().Send(SetRoomPropertiesRequest{{{"step", 7}}, {}});
        EXPECT_EQ(d().Await<PropertiesChanged>().changes.GetInt("step"), 7);
    }

    std::shared_ptr<WebSocketIo> io = std::make_shared<WebSocketIo>(2);
    TestServer server;
    std::vector<std::unique_ptr<WirePeer>> peers;
    std::uint64_t sequence = 0;
};

struct Hostile {
    const char* name;
    std::string frame;
    std::int32_t code;
    const char* says;  // a part of the refusal's message
};

class HostileFrameTest : public HostileClientTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileFrameTest, IsRefusedWithItsFaultNamedAndNothingOfItApplied) {
    attacker().Raw(GetParam().frame);
    const auto refusal = attacker().Await<RequestFailed>();
    EXPECT_EQ(refusal.code, GetParam().code);
    EXPECT_NE(refusal.message.find(GetParam().says), std::string::npos) << refusal.message;
    ExpectNothingAppliedAndEveryoneServed();
    EXPECT_GE(server.LogLinesWith("refused"), 1u);
}

std::string Write(const std::string& properties, const std::string& rest = "") {
    return R"({"type":"setRoomProperties","properties":)" + properties + rest + "}";
}

std::string ManyKeys(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":1";
    return "{" + keys + "}";
}

using namespace RoomErrorCode;

INSTANTIATE_TEST_SUITE_P(
    Frames, HostileFrameTest,
    ::testing::Values(
        Hostile{"BadJson", R"({"type":"setRoomProperties","properties":{"step":)", BadRequest, "not JSON"},
        Hostile{"NotAnObject", R"(["setRoomProperties",{"step":1}])", BadRequest, "must be a JSON object"},
        Hostile{"NoType", R"({"properties":{"step":1}})", BadRequest, "needs a 'type'"},
        Hostile{"UnknownType", R"({"type":"setEverything","properties":{"step":1}})", BadRequest,
                "unknown message type"},
        Hostile{"WrongType", Write(R"("step=1")"), BadRequest, "'properties' must be an object"},
        Hostile{"MissingField", R"({"type":"setRoomProperties","expected":{"step":0}})", BadRequest,
                "'properties' is missing"},
        Hostile{"FloatValue", Write(R"({"step":1.5})"), BadRequest, "floating-point"},
        Hostile{"WholeFloatValue", Write(R"({"step":1.0})"), BadRequest, "floating-point"},
        Hostile{"FloatExpected", Write(R"({"step":1})", R"(,"expected":{"step":0.0})"), BadRequest,
                "floating-point"},
        Hostile{"IntegerBeyond32Bits", Write(R"({"step":4294967296})"), BadRequest, "out of range"},
        Hostile{"NestedObject", Write(R"({"step":{"value":1}})"), BadRequest, "is an object"},
        Hostile{"ArrayOfNumbers", Write(R"({"step":["1",2]})"), BadRequest, "arrays may hold only strings"},
        Hostile{"DeepNesting", Write(R"({"step":)" + std::string(1500, '[') + std::string(1500, ']') + "}"),
                BadRequest, "arrays may hold only strings"},
        Hostile{"TooManyKeys", Write(ManyKeys(9)), BadRequest, "more than 8 keys"},
        Hostile{"TooLongString", Write(R"({"step":")" + std::string(65, 'x') + R"("})"), BadRequest,
                "longer than 64 bytes"},
        Hostile{"TooLongKey", Write(R"({")" + std::string(17, 'k') + R"(":1})"), BadRequest,
                "longer than 16 bytes"},
        Hostile{"TooLongArray", Write(R"({"step":["a","b","c","d","e"]})"), BadRequest,
                "more than 4 elements"},
        Hostile{"SpoofedWriter", Write(R"({"step":1})", R"(,"writer":"witness")"), BadRequest,
                "'writer' is not a field"},
        Hostile{"SpoofedSender",
                R"({"type":"remoteCall","method":"Win","sender":{"id":"witness","number":2}})", BadRequest,
                "'sender' is not a field"},
        Hostile{"TooManyArguments", R"({"type":"remoteCall","method":"Win","arguments":["a","b","c"]})",
                BadRequest, "more than 2 arguments"},
        // A chat message longer than the server takes in one call.
        Hostile{"TooLongCall",
                R"({"type":"remoteCall","method":"ReceiveMessage","arguments":[")" + std::string(600, 'x') +
                    R"(","attacker"]})",
                BadRequest, "longer than 512 bytes"},
        Hostile{"OversizeFrame", Write(R"({"step":")" + std::string(5000, 'x') + R"("})"), FrameTooLarge,
                "over the limit of 4096"},
        Hostile{"ServerMessage",
                R"({"type":"propertiesChanged","sequence":9,"changes":{"step":9},"writer":"w"})", BadRequest,
                "unknown message type"}),
    [](const auto& p) { return std::string(p.param.name); });

class FloodTest : public HostileClientTest {
protected:
    static server::ServerSettings SlowRate() {
        auto settings = TightSettings();
        settings.limits.maxMessagesPerSecond = 50;
        settings.limits.maxErrorsPerConnection = 100000;
        return settings;
    }
    FloodTest() : HostileClientTest(SlowRate()) {}
};

// One kind of request sent many seconds' worth of the rate at once, and how the attacker and the witness see
// a request of it that was taken.
struct FloodCase {
    const char* name;
    std::function<ClientMessage(int)> request;
    std::function<bool(const ServerMessage&)> taken;
};

class FloodKindTest : public FloodTest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(FloodKindTest, AFloodPastTheRateIsRefusedMessageByMessageAndOnlyWhatWasTakenReachesTheRoom) {
    constexpr int Sent = 1000;  // many seconds' worth of the rate, sent at once
    for (int i = 0; i < Sent; ++i) attacker().Send(GetParam().request(i));
    std::size_t limited = 0;
    std::size_t taken = 0;
    while (limited + taken < Sent) {
        const auto message = attacker().Next();
        ASSERT_TRUE(message);
        if (const auto* f = std::get_if<RequestFailed>(message.get())) {
            EXPECT_EQ(f->code, RateLimited);
            if (f->code == RateLimited) ++limited;
        } else if (GetParam().taken(*message)) {
            ++taken;
        } else if (std::holds_alternative<Disconnected>(*message)) {
            break;  // over the error limit: that is an answer too
        }
    }
    EXPECT_GT(limited, 0u);
    EXPECT_LT(taken, std::size_t{Sent});
    // The witness saw exactly what was taken.
    std::size_t seen = 0;
    while (seen < taken) {
        const auto message = witness().Next();
        ASSERT_TRUE(message);
        seen += GetParam().taken(*message);
    }
    for (const auto& message : witness().Sync()) EXPECT_FALSE(GetParam().taken(*message));
    c().Send(SetRoomPropertiesRequest{{{"step", 7}}, {}});
    EXPECT_EQ(d().Await<PropertiesChanged>().changes.GetInt("step"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FloodKindTest,
    ::testing::Values(
        FloodCase{"Writes",
                  [](int i) -> ClientMessage {
                      return SetRoomPropertiesRequest{{{"n", i}}, {}};
                  },
                  [](const ServerMessage& m) {
                      const auto* change = std::get_if<PropertiesChanged>(&m);
                      return change && change->writer == "attacker";
                  }},
        // Chat messages are remote calls to everyone: a chatty client is held like a writing one.
        FloodCase{"ChatMessages",
                  [](int i) -> ClientMessage {
                      return RemoteCallRequest{"ReceiveMessage", {"spam " + std::to_string(i), "a"}, {}};
                  },
                  [](const ServerMessage& m) {
                      const auto* call = std::get_if<RemoteCall>(&m);
                      return call && call->sender.id == "attacker";
                  }}),
    [](const auto& p) { return std::string(p.param.name); });

class ErrorLimitTest : public HostileClientTest {
protected:
    static server::ServerSettings FewErrors() {
        auto settings = TightSettings();
        settings.limits.maxErrorsPerConnection = 5;
        return settings;
    }
    ErrorLimitTest() : HostileClientTest(FewErrors()) {}
};

TEST_F(ErrorLimitTest, AClientIsServedUpToTheErrorLimitAndThenDisconnected) {
    for (int i = 0; i < 5; ++i) attacker().Raw("nonsense");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(attacker().Await<RequestFailed>().code, BadRequest);
    EXPECT_TRUE(WirePeer::Only<Disconnected>(attacker().Sync()).empty()) << "still served";
    attacker().Raw("nonsense");
    EXPECT_EQ(attacker().Await<Disconnected>().code, TooManyErrors);
    EXPECT_TRUE(attacker().WaitClosed());
    EXPECT_EQ(witness().Await<PlayerLeft>().member.id, "attacker");
    c().Send(SetRoomPropertiesRequest{{{"step", 7}}, {}});
    EXPECT_EQ(d().Await<PropertiesChanged>().changes.GetInt("step"), 7);
}

TEST_F(HostileClientTest, AFrameFarOverTheLimitEndsTheConnectionWithoutReadingItAll) {
    attacker().Raw(Write(R"({"step":")" + std::string(100 * 1024, 'x') + R"("})"));
    EXPECT_TRUE(attacker().WaitClosed());
    EXPECT_TRUE(witness().Await<PlayerLeft>().dropped);
    c().Send(SetRoomPropertiesRequest{{{"step", 7}}, {}});
    EXPECT_EQ(d().Await<PropertiesChanged>().changes.GetInt("step"), 7);
}

class SlowReaderTest : public HostileClientTest {
protected:
    static server::ServerSettings SmallQueues() {
        auto settings = TestServer::Settings();
        settings.limits.maxQueuedBytesPerConnection = 32 * 1024;
        settings.limits.maxMessagesPerSecond = 100000;
        return settings;
    }
    SlowReaderTest() : HostileClientTest(SmallQueues()) {}
};

TEST_F(SlowReaderTest, AMemberThatStopsReadingIsDroppedWhileTheOthersGetEveryChange) {
    test::RawWebSocket slow(server.port, 2048);  // sends, and never reads
    EXPECT_NE(slow.Handshake().find("101 Switching Protocols"), std::string::npos);
    slow.SendText(RoomProtocol::Encode(ClientMessage(ConnectRequest{"1", "slow", ""})));
    slow.SendText(RoomProtocol::Encode(ClientMessage(JoinRoomRequest{"victim"})));
    EXPECT_EQ(witness().Await<PlayerEntered>().member.id, "slow");
    attacker().Await<PlayerEntered>();

    // Written in rounds until the kernel's buffers are full and the server's queue overflows.
    const StringArray bulk(4, std::string(4000, 'x'));
    int sent = 0;
    int next = 0;
    bool slowDropped = false;
    while (!slowDropped && sent < 2000) {
        for (int i = 0; i < 20; ++i)
            attacker().Send(SetRoomPropertiesRequest{{{"bulk", bulk}, {"n", sent++}}, {}});
        while (next < sent) {
            const auto message = witness().Next();
            ASSERT_TRUE(message);
            if (const auto* left = std::get_if<PlayerLeft>(message.get())) {
                EXPECT_EQ(left->member.id, "slow");
                slowDropped = true;
            } else if (const auto* change = std::get_if<PropertiesChanged>(message.get())) {
                EXPECT_EQ(change->changes.GetInt("n"), next++);
            }
        }
    }
    EXPECT_TRUE(slowDropped);
    EXPECT_EQ(server.LogLinesWith("reads too slowly"), 1u);
}

TEST_F(SlowReaderTest, AClientThatPingsAndNeverReadsThePongsIsDropped) {
    test::RawWebSocket slow(server.port, 2048);
    EXPECT_NE(slow.Handshake().find("101 Switching Protocols"), std::string::npos);
    std::string burst;
    for (int i = 0; i < 500; ++i) burst += test::ClientFrame({.opcode = 9, .payload = std::string(125, 'p')});
    int rounds = 0;
    while (rounds < 1000 && slow.TrySend(burst)) ++rounds;
    EXPECT_LT(rounds, 1000) << "the pongs queued up without bound";
    c().Send(SetRoomPropertiesRequest{{{"step", 3}}, {}});
    EXPECT_EQ(d().Await<PropertiesChanged>().changes.GetInt("step"), 3);
}

TEST_F(HostileClientTest, ConnectionsBeyondTheLimitAreRefused) {
    server.server.Stop();
    auto settings = TightSettings();
    settings.limits.maxConnections = 2;
    TestServer small(settings);
    WirePeer a(*io, small.url), b(*io, small.url);
    a.ConnectAs("a");
    b.ConnectAs("b");
    WirePeer extra(*io, small.url);
    EXPECT_EQ(extra.Await<Disconnected>().code, RoomErrorCode::ServiceFull)
        << "told why, not cut off with a reset";
    EXPECT_TRUE(extra.WaitClosed());
    EXPECT_EQ(small.LogLinesWith("refused: the service holds all the connections it can"), 1u);
    a.Close();
    EXPECT_TRUE(a.WaitClosed());
    WirePeer later(*io, small.url);
    later.ConnectAs("later");
}

// ---- Shares, windows and budgets ----

class ShareTest : public ::testing::Test {
protected:
    explicit ShareTest(server::ServerSettings settings) : server(settings) {}

    // A bare socket from `from` (127.0.0.1 when null), past the opening handshake.
    std::unique_ptr<test::RawWebSocket> Open(const char* from = nullptr) {
        auto raw = std::make_unique<test::RawWebSocket>(server.port, 0, from);
        EXPECT_NE(raw->Handshake().find("101 Switching Protocols"), std::string::npos);
        return raw;
    }

    std::shared_ptr<WebSocketIo> io = std::make_shared<WebSocketIo>(1);
    TestServer server;
};

server::ServerSettings Shares() {
    auto settings = TestServer::Settings();
    settings.limits.maxConnectionsPerAddress = 2;
    settings.limits.maxRoomsPerIdentity = 1;
    settings.limits.maxRefusalsPerMinute = 5;
    settings.limits.loginTimeoutSeconds = 1;
    return settings;
}

class SharesTest : public ShareTest {
protected:
    SharesTest() : ShareTest(Shares()) {}
};

std::optional<std::int32_t> DisconnectedCode(const std::optional<ServerMessage>& message) {
    const auto* end = message ? std::get_if<Disconnected>(&*message) : nullptr;
    return end ? std::optional(end->code) : std::nullopt;
}

TEST_F(SharesTest, AnAddressHoldsItsShareOfConnectionsAndAnotherAddressHasItsOwn) {
    WirePeer a(*io, server.url), b(*io, server.url);
    a.ConnectAs("a");
    b.ConnectAs("b");
    auto third = Open();
    EXPECT_EQ(DisconnectedCode(third->ReadMessage()), RoomErrorCode::ShareUsed);
    const auto close = third->ReadControl();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->opcode, 8);
    EXPECT_EQ(close->payload.substr(0, 2), std::string("\x03\xf0", 2)) << "1008 after a disconnected";

    auto elsewhere = Open("127.0.0.2");
    elsewhere->SendText(RoomProtocol::Encode(ClientMessage(ConnectRequest{"1", "c", ""})));
    const auto welcome = elsewhere->ReadMessage();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(std::holds_alternative<Welcome>(*welcome));
}

TEST_F(SharesTest, AnAddressCannotHoldTheServerWithConnectionsThatNeverFinishTheirHandshake) {
    std::vector<std::unique_ptr<test::RawWebSocket>> silent;
    for (int i = 0; i < 4; ++i) silent.push_back(std::make_unique<test::RawWebSocket>(server.port));
    test::RawWebSocket over(server.port);
    EXPECT_TRUE(over.Ended()) << "closed as it is accepted";
    auto elsewhere = Open("127.0.0.2");
    elsewhere->SendText(RoomProtocol::Encode(ClientMessage(ConnectRequest{"1", "elsewhere", ""})));
    const auto welcome = elsewhere->ReadMessage();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(std::holds_alternative<Welcome>(*welcome)) << "another address is served";
    EXPECT_EQ(server.LogLinesWith("refused: its address holds 4 connections"), 1u);
}

TEST_F(SharesTest, AConnectionThatNeverSendsConnectIsClosedAfterTheLoginTimeout) {
    auto silent = Open();
    EXPECT_EQ(DisconnectedCode(silent->ReadMessage()), RoomErrorCode::LoginTimeout);
    EXPECT_EQ(server.LogLinesWith("no connect within 1 seconds"), 1u);
}

TEST_F(SharesTest, AnIdentityMakesNoMoreRoomsThanItsShareWhileItsRoomsExist) {
    WirePeer a(*io, server.url), b(*io, server.url);
    a.ConnectAs("a");
    b.ConnectAs("b");
    a.Create("first");
    b.Join("first");
    a.Send(LeaveRoomRequest{});
    a.Await<LobbyEntered>();
    a.Send(CreateRoomRequest{"second", {}});
    EXPECT_EQ(a.Await<RequestFailed>().code, RoomErrorCode::ShareUsed);
    b.Send(LeaveRoomRequest{});
    b.Await<LobbyEntered>();
    EXPECT_TRUE(a.Create("second").created) << "the first room is gone, and with it the share it took";
}

TEST_F(SharesTest, GuessingRoomNamesEndsTheConnectionOnceItsRefusalsAreSpent) {
    WirePeer guesser(*io, server.url), player(*io, server.url);
    guesser.ConnectAs("guesser");
    player.ConnectAs("player");
    for (int i = 0; i < 5; ++i) {
        guesser.Send(JoinRoomRequest{"guess-" + std::to_string(i)});
        EXPECT_EQ(guesser.Await<RequestFailed>().code, RoomErrorCode::RoomDoesNotExist);
    }
    guesser.Send(JoinRoomRequest{"guess-5"});
    EXPECT_EQ(guesser.Await<Disconnected>().code, RoomErrorCode::TooManyRefusals);
    EXPECT_TRUE(guesser.WaitClosed());
    EXPECT_TRUE(player.Create("table").created) << "everyone else is served";
}

server::ServerSettings SmallBuffers() {
    auto settings = TestServer::Settings();
    settings.limits.maxFrameBytes = 256 * 1024;
    settings.maxBufferedBytes = 500 * 1000;
    return settings;
}

class BufferBudgetTest : public ShareTest {
protected:
    BufferBudgetTest() : ShareTest(SmallBuffers()) {}
};

// The first 200,000 bytes of a text message sent in fragments, held by the server while it waits for the
// rest; the pong to a ping behind them tells that the server has read them. False when the connection
// ended instead.
bool StartALargeMessage(test::RawWebSocket& raw) {
    raw.Write(test::ClientFrame({.opcode = 1, .payload = std::string(200'000, ' '), .fin = false}) +
              test::ClientFrame({.opcode = 9, .payload = "read?"}));
    const auto pong = raw.ReadControl();
    return pong && pong->opcode == 10;
}

// The message's last fragment: it is read and answered (refused: it is no request).
bool Answers(test::RawWebSocket& raw) {
    raw.Write(test::ClientFrame({.opcode = 0, .payload = "", .fin = true}));
    const auto answer = raw.ReadMessage();
    return answer && std::holds_alternative<RequestFailed>(*answer);
}

TEST_F(BufferBudgetTest, PartialMessagesOfAllConnectionsTogetherStayWithinTheServersBudget) {
    auto first = Open(), second = Open(), third = Open();
    EXPECT_TRUE(StartALargeMessage(*first));
    EXPECT_TRUE(StartALargeMessage(*second));
    EXPECT_FALSE(StartALargeMessage(*third)) << "the connection that would pass the budget is dropped";
    const auto log = server.Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.starts_with("connection from ") &&
                                       line.find("is used up") != std::string::npos;
                            }),
              1);

    EXPECT_TRUE(Answers(*first)) << "the others keep what they hold";
    auto fourth = Open();
    EXPECT_TRUE(StartALargeMessage(*fourth)) << "what a completed message held is free for others again";
    EXPECT_TRUE(Answers(*fourth));
    EXPECT_TRUE(Answers(*second));
    WirePeer player(*io, server.url);
    player.ConnectAs("player");
}

}  // namespace
}  // namespace cardroom
