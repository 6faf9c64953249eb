/*
 * Draws a thousand identifiers from NewGuid and holds each to the lower-case version 4 layout and
 * against those drawn before it.
 */
#include "Utils/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace cardroom {
namespace {

TEST(Guid, IsARandomVersionFourIdentifierInItsStandardTextAndNeverRepeats) {
    const std::regex standard("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string guid = NewGuid();
        ASSERT_TRUE(std::regex_match(guid, standard)) << guid;
        EXPECT_TRUE(seen.insert(guid).second) << guid;
    }
}

}  // namespace
}  // namespace cardroom
