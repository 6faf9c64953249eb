#include "Utils/TextCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cardroom {
namespace {

TEST(TextCase, CapitalisesTheLettersOfEveryInterfaceLanguage) {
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

TEST(TextCase, LeavesBrokenUtf8AsItIs) {
    const std::string broken =
        "a\xC5"
        "b\xFF";
    EXPECT_EQ(ToUpper(broken),
              "A\xC5"
              "B\xFF");
    EXPECT_EQ(ToUpper("\xC5"), "\xC5");
}

}  // namespace
}  // namespace cardroom
