/*
 * Tests the reading of client WebSocket frames and the writing of server frame headers. Small
 * builders turn an opcode and a payload into bytes, Read feeds those to a FrameReader in pieces,
 * and a Recorder turns each callback into a short text to compare with the expected list. The
 * parameterized cases run with the bytes cut in three ways, since the result must not depend on
 * how they arrive.
 */
#include "WebSocketFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RawWebSocket.h"

namespace cardroom::server {
namespace {

using Events = std::vector<std::string>;

// Everything the reader told, as short texts.
class Recorder : public FrameEvents {
public:
    Events events;
    void Text(std::string&& message) override { events.push_back("text " + message); }
    // Any fault other than TooLarge is logged as binary, so a new FrameFault value would show up
    // under that name.
    void Refused(FrameFault fault, std::size_t bytes) override {
        events.push_back(std::string(fault == FrameFault::TooLarge ? "large " : "binary ") +
                         std::to_string(bytes));
    }
    void Ping(std::string_view payload) override { events.push_back("ping " + std::string(payload)); }
    void Close(std::uint16_t code, std::string_view reason) override {
        events.push_back("close " + std::to_string(code) + (reason.empty() ? "" : " " + std::string(reason)));
    }
    void Failed(std::uint16_t code, const std::string& why) override {
        events.push_back("failed " + std::to_string(code) + " " + why);
    }
};

using test::ClientFrame;
using test::FrameSpec;

std::string Frame(const FrameSpec& f) {
    return ClientFrame(f);
}

// With fin false the message stays open, and Continuation frames must follow until one has fin
// set.
std::string Text(std::string payload, bool fin = true) {
    return Frame({.opcode = 1, .payload = std::move(payload), .fin = fin});
}
std::string Continuation(std::string payload, bool fin = true) {
    return Frame({.opcode = 0, .payload = std::move(payload), .fin = fin});
}
std::string Control(std::uint8_t opcode, std::string payload) {
    return Frame({.opcode = opcode, .payload = std::move(payload)});
}

// Messages over max are reported and skipped, while those over hard end in a failure. The piece
// size is rounded down, so 11 bytes in 3 pieces become 3, 3, 3 and 2; it is at least 1 so that the
// loop advances. A false from Feed stops the loop, leaving the rest unread.
Events Read(const std::string& bytes, std::size_t pieces = 1, std::size_t max = 100,
            std::size_t hard = 1000) {
    FrameReader reader(max, hard);
    Recorder recorder;
    const std::size_t piece = std::max<std::size_t>(1, bytes.size() / pieces);
    for (std::size_t at = 0;
         at < bytes.size() && reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at), recorder);)
        at += piece;
    return recorder.events;
}

struct Case {
    const char* name;
    std::string bytes;
    Events events;
};

// Names the case in the test's listing instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class FrameReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(FrameReaderTest, TellsWhatTheFramesAmountToHoweverTheBytesArrive) {
    const Case& c = GetParam();
    EXPECT_EQ(Read(c.bytes), c.events) << "in one piece";
    EXPECT_EQ(Read(c.bytes, c.bytes.size()), c.events) << "byte by byte";
    EXPECT_EQ(Read(c.bytes, 3), c.events) << "in three pieces";
}

// Three bytes for one character; Utf8Split cuts after the second, so neither fragment is valid
// UTF-8 alone.
const std::string Euro = "\xe2\x82\xac";

// Read's limits are 100 and 1000 bytes: 101 is skipped and the next text still arrives, 60 + 60
// over two frames counts as 120, and 1001 fails. Lengths above 125 need the 16-bit form and those
// above 65535 the 64-bit one, hence 130 and 70000. Close codes are big-endian: 03 e8 is 1000 and
// 03 ed is 1005, which stands for a missing code and may not be sent. The literal before bye is
// split because its b would be read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameReaderTest,
    ::testing::Values(
        Case{"OneText", Text("hello"), {"text hello"}},
        Case{"EmptyText", Text("") + Text("x"), {"text ", "text x"}},
        Case{"TwoInARow", Text("a") + Text("bc"), {"text a", "text bc"}},
        Case{"Fragmented", Text("he", false) + Continuation("l", false) + Continuation("lo"), {"text hello"}},
        Case{"PingInsideAFragmentedMessage",
             Text("he", false) + Control(9, "p") + Continuation("llo"),
             {"ping p", "text hello"}},
        Case{"PongIsIgnored", Control(10, "x") + Text("a"), {"text a"}},
        Case{"SixteenBitLength", Text(std::string(130, 'x')) + Text("ok"), {"large 130", "text ok"}},
        Case{"SixtyFourBitLength",
             Text(std::string(70000, 'x')),
             {"failed 1009 a message of more than 1000 bytes"}},
        Case{"Utf8Split", Text("\xe2\x82", false) + Continuation("\xac"), {"text " + Euro}},
        Case{"Binary", Frame({.opcode = 2, .payload = "\x01\x02"}) + Text("a"), {"binary 2", "text a"}},
        Case{"TooLargeIsSkipped", Text(std::string(101, 'x')) + Text("next"), {"large 101", "text next"}},
        Case{"TooLargeOverFrames",
             Text(std::string(60, 'x'), false) + Continuation(std::string(60, 'y')) + Text("n"),
             {"large 120", "text n"}},
        Case{"FarTooLarge", Text(std::string(1001, 'x')), {"failed 1009 a message of more than 1000 bytes"}},
        Case{"Close",
             Control(8,
                     "\x03\xe8"
                     "bye") +
                 Text("ignored"),
             {"close 1000 bye"}},
        Case{"CloseWithoutCode", Control(8, ""), {"close 1005"}},
        Case{"CloseOfOneByte", Control(8, "\x03"), {"failed 1002 a close frame of one byte"}},
        Case{"CloseWithReservedCode", Control(8, "\x03\xed"), {"failed 1002 the close code 1005"}},
        Case{"CloseReasonNotUtf8",
             Control(8, "\x03\xe8\xff"),
             {"failed 1007 a close reason that is not UTF-8"}},
        Case{"Unmasked", Frame({.payload = "a", .masked = false}), {"failed 1002 an unmasked frame"}},
        Case{"ReservedBits",
             Frame({.payload = "a", .reserved = 0x40}),
             {"failed 1002 a frame with reserved bits set"}},
        Case{"UnknownOpcode", Frame({.opcode = 3, .payload = "a"}), {"failed 1002 an unknown data frame"}},
        Case{
            "UnknownControl", Frame({.opcode = 11, .payload = ""}), {"failed 1002 an unknown control frame"}},
        Case{"FragmentedControl",
             Frame({.opcode = 9, .payload = "p", .fin = false}),
             {"failed 1002 a fragmented control frame"}},
        Case{
            "LongControl", Control(9, std::string(126, 'p')), {"failed 1002 a control frame over 125 bytes"}},
        Case{"ContinuationAlone", Continuation("a"), {"failed 1002 a continuation frame without a message"}},
        Case{"TextInsideFragmented",
             Text("a", false) + Text("b"),
             {"failed 1002 a new message inside a fragmented one"}},
        Case{"LongFormForShortLength",
             Frame({.payload = "a", .lengthForm = 126}),
             {"failed 1002 a frame length not in its shortest form"}},
        Case{"LongestFormForShortLength",
             Frame({.payload = "a", .lengthForm = 127}),
             {"failed 1002 a frame length not in its shortest form"}},
        Case{"NotUtf8", Text("a\xc0\xaf"), {"failed 1007 a text message that is not UTF-8"}},
        Case{"Surrogate", Text("\xed\xa0\x80"), {"failed 1007 a text message that is not UTF-8"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FrameReader, HoldsNothingBetweenMessagesAndOnlyTheMessageWhileOneIsPartlyHere) {
    FrameReader reader(100, 1000);
    Recorder recorder;
    const std::string frame = Text("hello");
    EXPECT_TRUE(reader.BetweenMessages());
    // Three bytes hold the two-byte header and the first byte of the mask, so a message counts as
    // begun before its payload arrives.
    reader.Feed(frame.data(), 3, recorder);
    EXPECT_FALSE(reader.BetweenMessages());
    reader.Feed(frame.data() + 3, frame.size() - 3, recorder);
    EXPECT_TRUE(reader.BetweenMessages());
    EXPECT_EQ(recorder.events, (Events{"text hello"}));
}

TEST(FrameReader, WritesServerFramesInTheShortestForm) {
    // Ten bytes is the longest header here: two bytes plus an eight-byte length, with no mask,
    // since servers send none.
    std::array<std::uint8_t, 10> header{};
    EXPECT_EQ(FrameReader::Header(FrameReader::TextFrame, 125, header), 2u);
    EXPECT_EQ(header[0], 0x81);
    EXPECT_EQ(header[1], 125);
    // 125 is the last length that fits the second byte itself; 126 there announces two more length
    // bytes, 127 eight.
    EXPECT_EQ(FrameReader::Header(FrameReader::TextFrame, 126, header), 4u);
    EXPECT_EQ(header[1], 126);
    EXPECT_EQ(FrameReader::Header(FrameReader::CloseFrame, 70000, header), 10u);
    EXPECT_EQ(header[0], 0x88);
    EXPECT_EQ(header[1], 127);
    // The length is big-endian in header[2] to header[9]; 70000 leaves 1, 17 and 112 in the last
    // three: 65536 + 4352 + 112.
    EXPECT_EQ((header[7] << 16) | (header[8] << 8) | header[9], 70000);
}

}  // namespace
}  // namespace cardroom::server
