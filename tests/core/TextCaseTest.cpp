/*
 * Pins how ToUpper, ToLower and Utf8Length treat UTF-8 text in the alphabets of the interface. The
 * cases are plain input and output pairs with no state between them, so the tests can run in any
 * order.
 */
#include "Utils/TextCase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cardroom {
namespace {

TEST(TextCase, CapitalisesTheLettersOfEveryInterfaceLanguage) {
    // The last two rows must come back unchanged. The sign ÷ lies 32 code points above ×, the same
    // distance as from é down to É, so a rule that shifts the whole range would turn it into ×.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"game rules", "GAME RULES"},
        {"slovenščina", "SLOVENŠČINA"},
        {"žaba, ćevap, đak", "ŽABA, ĆEVAP, ĐAK"},
        {"română: ăâîșț", "ROMÂNĂ: ĂÂÎȘȚ"},
        {"ñé ü ÿ ł ź", "ÑÉ Ü Ÿ Ł Ź"},
        {"ALREADY 123 {0}", "ALREADY 123 {0}"},
        {"ß ÷ €", "ß ÷ €"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ToUpper(in), out) << in;
}

TEST(TextCase, LowerCasesTheSameLettersBack) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ICELAND", "iceland"},
        {"SLOVENŠČINA", "slovenščina"},
        {"ŽABA, ĆEVAP, ĐAK, Ľ, Ź", "žaba, ćevap, đak, ľ, ź"},
        {"ROMÂNĂ: ĂÂÎȘȚ", "română: ăâîșț"},
        {"Côte d'Ivoire Ÿ × 1", "côte d'ivoire ÿ × 1"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ToLower(in), out) << in;
        EXPECT_EQ(ToLower(ToUpper(out)), out) << out;
    }
}

TEST(TextCase, LeavesBrokenUtf8AsItIs) {
    // The literals are split because a hex escape swallows the hex digits after it, and b is one.
    // Byte C5 opens a two-byte character that b cannot finish.
    const std::string broken =
        "a\xC5"
        "b\xFF";
    EXPECT_EQ(ToUpper(broken),
              "A\xC5"
              "B\xFF");
    // Here the opening byte is also the last one, so there is no second byte to look at.
    EXPECT_EQ(ToUpper("\xC5"), "\xC5");
}

TEST(TextCase, CountsCharactersAndNotBytes) {
    // The last text has 6 bytes, four of them one sign, and so 3 characters.
    const std::vector<std::pair<std::string, std::size_t>> cases{{"", 0},
                                                                 {"soba", 4},
                                                                 {"žščćđŽŠČĆĐ", 10},
                                                                 {"Țară și câmp", 12},
                                                                 {"Соба", 4},
                                                                 {"a\xF0\x9F\x82\xA1"
                                                                  "b",
                                                                  3}};
    for (const auto& [text, characters] : cases) EXPECT_EQ(Utf8Length(text), characters) << text;
}

}  // namespace
}  // namespace cardroom
