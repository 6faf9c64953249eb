// The wire JSON reader and writer: what JSON allows is read with the right kinds and values, what it does
// not is refused with the fault and its place named, and whatever is written reads back as it was.
#include <gtest/gtest.h>

#include <limits>

#include "Network/JsonText.h"

namespace cardroom::json {
namespace {

// Gives the parser's message for text that must be refused. If the text is accepted, the test is
// marked as failed and an empty string comes back, so a loop over cases still goes on to the next
// one.
std::string Refusal(std::string_view text) {
    try {
        Document::Parse(text);
    } catch (const SyntaxError& e) {
        return e.what();
    }
    ADD_FAILURE() << "accepted: " << text;
    return {};
}

TEST(JsonText, ReadsEveryKindOfValueInTextOrder) {
    const auto document = Document::Parse(
        R"( {"n":null,"t":true,"f":false,"i":-12,"u":18446744073709551615,"x":1.5e2,"s":"a\"b",)"
        R"("a":[1,[],{}],"o":{"k":"v"}} )");
    const Value root = document.Root();
    ASSERT_TRUE(root.IsObject());
    // Counts the direct members only: the elements of "a" and the member inside "o" are not added.
    ASSERT_EQ(root.Size(), 9u);
    std::string keys;
    for (const Value member : root) keys += std::string(member.Key()) + " ";
    EXPECT_EQ(keys, "n t f i u x s a o ");
    EXPECT_TRUE(root.Find("n")->IsNull());
    EXPECT_TRUE(root.Find("t")->Boolean());
    EXPECT_FALSE(root.Find("f")->Boolean());
    // The minus sign makes this an Integer; whole numbers without a sign, such as "u" and the 1 in
    // the array, are Unsigned.
    EXPECT_EQ(root.Find("i")->kind(), Kind::Integer);
    EXPECT_EQ(root.Find("i")->Integer(), -12);
    EXPECT_EQ(root.Find("u")->kind(), Kind::Unsigned);
    EXPECT_EQ(root.Find("u")->Unsigned(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(root.Find("x")->kind(), Kind::Float);
    EXPECT_DOUBLE_EQ(root.Find("x")->Float(), 150.0);
    EXPECT_EQ(root.Find("s")->String(), "a\"b");
    const Value array = *root.Find("a");
    ASSERT_EQ(array.Size(), 3u);
    EXPECT_EQ(array.At(0).Unsigned(), 1u);
    EXPECT_TRUE(array.At(1).IsArray());
    EXPECT_EQ(array.At(1).Size(), 0u);
    EXPECT_TRUE(array.At(2).IsObject());
    EXPECT_EQ(root.Find("o")->Find("k")->String(), "v");
    EXPECT_FALSE(root.Find("k").has_value());  // members of nested objects are not the root's
}

TEST(JsonText, NumbersTakeTheKindThatHoldsThemExactly) {
    struct Case {
        const char* text;
        Kind kind;
    };
    // A minus sign gives Integer even for zero. -9223372036854775808 is the lowest 64-bit signed
    // value, and one less falls to Float, as does 18446744073709551616, one above the highest
    // unsigned value. A fraction or an exponent gives Float even when the value is whole, as in
    // 1.0 and 1e3. 1e999 is beyond the range of a double and is still accepted.
    const Case cases[] = {
        {"0", Kind::Unsigned},
        {"-0", Kind::Integer},
        {"-9223372036854775808", Kind::Integer},
        {"-9223372036854775809", Kind::Float},
        {"18446744073709551616", Kind::Float},
        {"1.0", Kind::Float},
        {"1e3", Kind::Float},
        {"-2E-2", Kind::Float},
        {"1e999", Kind::Float},
    };
    for (const Case& c : cases) EXPECT_EQ(Document::Parse(c.text).Root().kind(), c.kind) << c.text;
    // The digits without their sign do not fit a signed 64-bit integer, so reading them as
    // positive and negating afterwards would overflow at this value.
    EXPECT_EQ(Document::Parse("-9223372036854775808").Root().Integer(),
              std::numeric_limits<std::int64_t>::min());
}

TEST(JsonText, EscapesAndUnicodeAreDecoded) {
    // The surrogate pair joins into one character: 0x10000 + 0x3C * 0x400 + 0xA1 = 0x1F0A1, which
    // is the four bytes f0 9f 82 a1 in UTF-8. The last string holds its letter unescaped, and its
    // bytes must pass through as they are.
    const auto document =
        Document::Parse(R"(["\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac", "\ud83c\udca1 x", "š"])");
    const Value root = document.Root();
    EXPECT_EQ(root.At(0).String(), "\\/\b\f\n\r\t");
    // One, two and three bytes: U+0041 is 41, U+00E9 is c3 a9 and U+20AC is e2 82 ac.
    EXPECT_EQ(root.At(1).String(), "A\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(root.At(2).String(), "\xf0\x9f\x82\xa1 x");
    EXPECT_EQ(root.At(3).String(), "\xc5\xa1");
}

TEST(JsonText, TheLastOfDuplicateNamesCounts) {
    const auto document = Document::Parse(R"({"a":1,"a":2})");
    EXPECT_EQ(document.Root().Find("a")->Unsigned(), 2u);
}

TEST(JsonText, WhatIsNotJsonIsRefusedWithItsFaultAndPlace) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a zero byte and needs its
        // length given.
        std::string text;
        const char* says;
    };
    // Places count bytes from 0 and name the offending character after any blanks: in {"a" 1} the
    // 1 stands at byte 5. For a bad escape it is the character after the backslash, byte 3 in
    // "a\q". Right after the opening brace a '}' would also do, but after a comma only a name
    // will, hence the two messages. In 01 the 0 is already a whole number, so the 1 is text left
    // over.
    const Case cases[] = {
        {"", "unexpected end of the text at byte 0"},
        {"   ", "unexpected end"},
        {"{\"a\":1", "unexpected end"},
        {"{\"a\" 1}", "expected ':' after a name at byte 5"},
        {"{a:1}", "expected a name or '}' at byte 1"},
        {"{\"a\":1,}", "expected a name at byte 7"},
        {"[1,]", "expected a value at byte 3"},
        {"[1 2]", "expected ',' or ']' at byte 3"},
        {"{\"a\":1]", "expected ',' or '}'"},
        {"[1]]", "unexpected text after the value at byte 3"},
        {"01", "unexpected text after the value"},
        {"1.", "expected a digit"},
        {"-", "expected a digit"},
        {"1e+", "expected a digit"},
        {"+1", "expected a value"},
        {"tru", "expected a value"},
        {"nul", "expected a value"},
        {"'a'", "expected a value"},
        {"\"abc", "unterminated string"},
        {"\"a\\", "unterminated string"},
        {"\"a\\q\"", "invalid escape in a string at byte 3"},
        {"\"\\u12G4\"", "four hexadecimal digits"},
        {"\"\\udc00\"", "a low surrogate without its high one"},
        {"\"\\ud800\"", "a high surrogate without its low one"},
        {"\"\\ud800\\u0041\"", "a high surrogate without its low one"},
        {std::string("\"a\nb\""), "control character in a string at byte 2"},
        {std::string("\"a\0b\"", 5), "control character"},
        {"\"\xff\"", "invalid UTF-8 in a string at byte 1"},
        {"\"\xc3\"", "invalid UTF-8"},              // cut short
        {"\"\xc0\xaf\"", "invalid UTF-8"},          // overlong
        {"\"\xed\xa0\x80\"", "invalid UTF-8"},      // a surrogate
        {"\"\xf4\x90\x80\x80\"", "invalid UTF-8"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        const std::string why = Refusal(c.text);
        // Only a part of the message is compared, so the place is checked just in the cases that
        // spell it out.
        EXPECT_NE(why.find(c.says), std::string::npos) << c.text << " -> " << why;
    }
}

TEST(JsonText, DeepNestingIsReadWithoutRecursion) {
    // With one call for each level, 200000 levels could exhaust the call stack. The outermost
    // array holds a single element, the next array, hence the size of 1. The unclosed text below
    // takes the refusal through the same depth.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const auto document = Document::Parse(deep);
    EXPECT_EQ(document.Root().Size(), 1u);
    EXPECT_NE(Refusal(std::string(200000, '[')).find("unexpected end"), std::string::npos);
}

TEST(JsonText, WrittenStringsReadBackAndBrokenUtf8BecomesTheReplacementCharacter) {
    struct Case {
        std::string text;
        std::string written;
        std::string readBack;
    };
    const Case cases[] = {
        {"plain", R"("plain")", "plain"},
        {"q\"b\\s/", R"("q\"b\\s/")", "q\"b\\s/"},
        {"\b\f\n\r\t\x01\x1f", R"("\b\f\n\r\t\u0001\u001f")", "\b\f\n\r\t\x01\x1f"},
        {std::string("a\0b", 3), R"("a\u0000b")", std::string("a\0b", 3)},
        {"\xc5\xa1\xf0\x9f\x82\xa1", "\"\xc5\xa1\xf0\x9f\x82\xa1\"", "\xc5\xa1\xf0\x9f\x82\xa1"},
        {"a\xc5", "\"a\xef\xbf\xbd\"", "a\xef\xbf\xbd"},  // a multi-byte character cut in two
        {"\xff\xfe", "\"\xef\xbf\xbd\xef\xbf\xbd\"", "\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendString(out, c.text);
        EXPECT_EQ(out, c.written);
        // Compared with readBack and not with text, since mended strings come back changed.
        EXPECT_EQ(Document::Parse(out).Root().String(), c.readBack);
    }
}

TEST(JsonText, IntegersAreWrittenInFull) {
    // Both functions add to the end of out, so the comma lands between the two numbers.
    std::string out;
    AppendInteger(out, std::numeric_limits<std::int64_t>::min());
    out += ',';
    AppendUnsigned(out, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(out, "-9223372036854775808,18446744073709551615");
}

TEST(JsonText, IsUtf8AcceptsWellFormedTextAndRefusesEveryKindOfMalformedSequence) {
    // The last one, f4 8f bf bf, is U+10FFFF, the highest code point there is.
    for (const char* good : {"", "plain ascii that is longer than eight bytes", "\xc3\xa9", "\xe2\x82\xac",
                             "\xf0\x9f\x82\xa1", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(IsUtf8(good)) << good;
    // In order: a continuation byte alone, three overlong forms, the surrogate U+D800, U+110000
    // just past the end, a lead byte that UTF-8 does not have, a sequence cut short, a bad byte
    // right after eight good ones, and a lead byte followed by plain ASCII. The one after eight
    // bytes would catch a check that takes eight at a time and forgets the rest.
    for (const char* bad : {"\x80", "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xed\xa0\x80",
                            "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xe2\x82", "abcdefgh\xff", "\xc3\x28"})
        EXPECT_FALSE(IsUtf8(bad)) << bad;
}

}  // namespace
}  // namespace cardroom::json
