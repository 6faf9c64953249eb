// The JSON frames of the room-service protocol: what goes out comes back the same, and a client's frame
// that is not exactly a request is refused with a reason naming the fault.
#include <gtest/gtest.h>

#include "Network/RoomProtocol.h"

namespace cardroom {
namespace {

// Unwraps the decoder's result in two steps, first error or message, then the kind of request. A
// function that returns a value can't use ASSERT_*, so a mismatch is recorded with ADD_FAILURE and
// the caller goes on with a default-built T, whose own checks may then fail as well.
template <class T>
T DecodeAs(const std::string& text) {
    auto decoded = RoomProtocol::DecodeClientMessage(text);
    // A refused frame is reported twice: here with the decoder's reason, and below as a wrong
    // type, because there is no ClientMessage to find.
    if (auto* error = std::get_if<ProtocolError>(&decoded)) ADD_FAILURE() << text << ": " << error->message;
    auto* message = std::get_if<ClientMessage>(&decoded);
    if (!message || !std::holds_alternative<T>(*message)) {
        ADD_FAILURE() << "not the expected type: " << text;
        return T{};
    }
    return std::get<T>(*message);
}

// The opposite of DecodeAs: acceptance is the failure. The empty error returned then contains none
// of the reasons that callers search for, so their checks fail too.
ProtocolError RefusalOf(const std::string& text) {
    auto decoded = RoomProtocol::DecodeClientMessage(text);
    if (auto* error = std::get_if<ProtocolError>(&decoded)) return *error;
    ADD_FAILURE() << "accepted: " << text;
    return {};
}

// Holds integers with both 32-bit limits, a boolean, text, a filled and an empty array, and a key
// without a value. The round trips below reuse it wherever a message carries a full property
// table.
PropertyTable EveryKindOfValue() {
    return {{"step", std::int32_t{7}},
            {"min", std::int32_t{-2147483647 - 1}},
            {"max", std::int32_t{2147483647}},
            {"open", true},
            {"name", std::string("Ana \"A\" \xc5\xa1")},
            {"Deck", StringArray{"0-12", "3-1"}},
            {"empty", StringArray{}},
            {"gone", std::monostate{}}};
}

TEST(RoomProtocol, EveryClientMessageComesBackAsItWasSent) {
    // The two flags differ, so exchanging them on the way would show when the options are compared
    // at the end.
    RoomOptions options{4, false, true, EveryKindOfValue(), {"game", "speed"}};
    const std::vector<ClientMessage> messages = {
        ConnectRequest{"2", "id-1", "token"},
        CreateRoomRequest{std::nullopt, options},
        CreateRoomRequest{std::string("Table"), RoomOptions{}},
        JoinRoomRequest{"Table"},
        JoinRandomRoomRequest{{{"game", std::int32_t{3}}, {"speed", std::monostate{}}}, 4},
        LeaveRoomRequest{},
        SetRoomPropertiesRequest{EveryKindOfValue(), {{"step", std::int32_t{6}}, {"x", std::monostate{}}}},
        SetRoomFlagsRequest{std::nullopt, false},
        SetRoomFlagsRequest{true, std::nullopt},
        SetMasterClientRequest{"id-2"},
        RemoteCallRequest{"ReceiveMessage", {"hello", "Ana"}, ""},
        RemoteCallRequest{"GiftReceived", {}, "id-3"},
    };
    for (const ClientMessage& message : messages) {
        const std::string text = RoomProtocol::Encode(message);
        auto decoded = RoomProtocol::DecodeClientMessage(text);
        // Fatal on purpose: std::get on the next line would throw if the variant held an error
        // instead.
        ASSERT_TRUE(std::holds_alternative<ClientMessage>(decoded)) << text;
        const ClientMessage& back = std::get<ClientMessage>(decoded);
        ASSERT_EQ(back.index(), message.index()) << text;
        // A field that the encoder leaves out would be missing from both texts and pass here. Only
        // the comparisons by value below can notice that.
        EXPECT_EQ(RoomProtocol::Encode(back), text);
    }
    // Field by field for the richest ones, not only through the encoder.
    const auto props = DecodeAs<SetRoomPropertiesRequest>(RoomProtocol::Encode(messages[6]));
    EXPECT_EQ(props.properties, EveryKindOfValue());
    // "x" was sent without a value. The key itself must arrive, because losing it would silently
    // drop one of the write's conditions.
    EXPECT_TRUE(props.expected.Contains("x"));
    // Messages are picked by position, 1 here and 6 above, so an entry inserted earlier in the
    // list shifts them.
    const auto create = DecodeAs<CreateRoomRequest>(RoomProtocol::Encode(messages[1]));
    EXPECT_FALSE(create.name.has_value());
    EXPECT_EQ(create.options, options);
}

TEST(RoomProtocol, EveryServerMessageComesBackAsItWasSent) {
    // Member numbers, sequence and flags have distinct values where they could be confused, so the
    // comparison by value at the end would notice an exchange.
    RoomSnapshot room{"Table", 4, true, false, EveryKindOfValue(), {"game"}, {{"a", 1}, {"b", 2}}, "a", 9};
    const std::vector<ServerMessage> messages = {
        Welcome{"a", "t0k"},
        LobbyEntered{},
        RoomListUpdate{true, {{"Table", 2, 4, true, {{"game", std::int32_t{3}}}}}, {"Old"}},
        RequestFailed{"joinRoom", 32758, "no room named 'x'"},
        JoinedRoom{true, room},
        LeftRoom{},
        PropertiesChanged{10, EveryKindOfValue(), "a"},
        PlayerEntered{11, {"c", 3}},
        PlayerLeft{12, {"b", 2}, true},
        MasterClientSwitched{13, {"c", 3}},
        RoomFlagsChanged{14, false, true},
        RemoteCall{"GiftReceived", {"Ana"}, {"a", 1}},
        Disconnected{33011, "resumed elsewhere"},
    };
    for (const ServerMessage& message : messages) {
        const std::string text = RoomProtocol::Encode(message);
        auto decoded = RoomProtocol::DecodeServerMessage(text);
        ASSERT_TRUE(std::holds_alternative<ServerMessage>(decoded)) << text;
        EXPECT_EQ(RoomProtocol::Encode(std::get<ServerMessage>(decoded)), text);
    }
    // Position 4 is the JoinedRoom. The loop has already shown that it decodes, so the nested
    // std::get calls can't throw.
    auto joined = RoomProtocol::DecodeServerMessage(RoomProtocol::Encode(messages[4]));
    EXPECT_EQ(std::get<JoinedRoom>(std::get<ServerMessage>(joined)).room, room);
}

// The two directions differ in strictness: an unknown field in a server's frame is skipped, while
// one in a client's frame is refused, as the cases with 'as' and 'sender' below show.
TEST(RoomProtocol, AServerMayAddFieldsThatAClientSkips) {
    auto decoded = RoomProtocol::DecodeServerMessage(R"({"type":"leftRoom","reason":"new"})");
    ASSERT_TRUE(std::holds_alternative<ServerMessage>(decoded));
    EXPECT_TRUE(std::holds_alternative<LeftRoom>(std::get<ServerMessage>(decoded)));
}

TEST(RoomProtocol, OptionalFieldsTakeTheirDefaults) {
    const auto create = DecodeAs<CreateRoomRequest>(R"({"type":"createRoom"})");
    EXPECT_FALSE(create.name.has_value());
    EXPECT_EQ(create.options, RoomOptions{});
    const auto call = DecodeAs<RemoteCallRequest>(R"({"type":"remoteCall","method":"Ping"})");
    EXPECT_TRUE(call.arguments.empty());
    EXPECT_EQ(call.target, "");
    const auto flags = DecodeAs<SetRoomFlagsRequest>(R"({"type":"setRoomFlags","isOpen":false})");
    // An absent flag must stay empty and not turn into false; otherwise a request that only closes
    // a room would hide it too.
    EXPECT_FALSE(flags.isVisible.has_value());
    EXPECT_EQ(flags.isOpen, false);
}

TEST(RoomProtocol, MalformedFramesAreRefusedWithTheFaultNamed) {
    struct Case {
        const char* frame;
        const char* request;  // the request the refusal names
        const char* says;     // a part of the reason
    };
    // The request stays empty while the type is unreadable or unknown, and names the type once
    // that is recognised. Nested faults carry their path, such as 'properties.step' or
    // 'arguments[1]'. Among the numbers, 2.0 is refused although it is whole, since its written
    // form makes it floating-point, and 2147483648 and -2147483649 lie one step outside the 32-bit
    // range.
    const Case cases[] = {
        {"step=5", "", "not JSON"},
        {"{\"type\":\"joinRoom\",\"name\":\"a\"", "", "not JSON"},
        {"[1,2]", "", "must be a JSON object"},
        {R"({"name":"a"})", "", "needs a 'type'"},
        {R"({"type":7})", "", "'type' must be a string"},
        {R"({"type":"teleport"})", "", "unknown message type 'teleport'"},
        {R"({"type":"joinRoom"})", "joinRoom", "'name' is missing"},
        {R"({"type":"joinRoom","name":5})", "joinRoom", "'name' must be a string, not an integer"},
        {R"({"type":"joinRoom","name":"a","as":"b"})", "joinRoom", "'as' is not a field"},
        {R"({"type":"setRoomProperties","properties":{"step":1.5}})", "setRoomProperties",
         "'properties.step' is a floating-point number"},
        {R"({"type":"setRoomProperties","properties":{"step":2.0}})", "setRoomProperties",
         "'properties.step' is a floating-point number"},
        {R"({"type":"setRoomProperties","properties":{"step":2147483648}})", "setRoomProperties",
         "'properties.step' is out of range for a 32-bit integer"},
        {R"({"type":"setRoomProperties","properties":{"step":-2147483649}})", "setRoomProperties",
         "out of range"},
        {R"({"type":"setRoomProperties","properties":{"s":{"a":1}}})", "setRoomProperties",
         "'properties.s' is an object"},
        {R"({"type":"setRoomProperties","properties":{"s":["a",1]}})", "setRoomProperties",
         "arrays may hold only strings"},
        {R"({"type":"setRoomProperties","properties":{"s":[["a"]]}})", "setRoomProperties",
         "arrays may hold only strings"},
        {R"({"type":"setRoomProperties","properties":[]})", "setRoomProperties",
         "'properties' must be an object of properties"},
        {R"({"type":"setRoomProperties","properties":{},"expected":{"step":true,"x":0.5}})",
         "setRoomProperties", "'expected.x' is a floating-point number"},
        {R"({"type":"remoteCall","method":"ReceiveMessage","arguments":["hi"],"sender":"boss"})",
         "remoteCall", "'sender' is not a field"},
        {R"({"type":"remoteCall","method":"ReceiveMessage","arguments":["hi",3]})", "remoteCall",
         "'arguments[1]' must be a string"},
        {R"({"type":"createRoom","options":{"maxPlayers":"4"}})", "createRoom",
         "'options.maxPlayers' must be a 32-bit integer, not a string"},
        {R"({"type":"createRoom","options":{"owner":"me"}})", "createRoom", "'options.owner' is not a field"},
        {R"({"type":"setRoomFlags","isOpen":"yes"})", "setRoomFlags", "'isOpen' must be a boolean"},
        {R"({"type":"connect","appVersion":2,"id":"a"})", "connect", "'appVersion' must be a string"},
    };
    for (const Case& c : cases) {
        const ProtocolError error = RefusalOf(c.frame);
        EXPECT_EQ(error.request, c.request) << c.frame;
        // Only a part of the reason is compared, so its wording may grow around the words that
        // name the fault.
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.frame << " -> " << error.message;
    }
}

TEST(RoomProtocol, DeeplyNestedFramesAreRefusedWithoutHarm) {
    // The brackets balance, 100000 of each, so the text is valid JSON and must be refused by the
    // rule for arrays, not as unreadable. Code that recursed once per bracket could exhaust the
    // stack here.
    const std::string deep = R"({"type":"setRoomProperties","properties":{"s":)" + std::string(100000, '[') +
                             std::string(100000, ']') + "}}";
    EXPECT_NE(RefusalOf(deep).message.find("arrays may hold only strings"), std::string::npos);
}

}  // namespace
}  // namespace cardroom
